// The runner of the home scene.
#pragma once

#include "core/app/runner.h"
#include "core/screens/screen_loader.h"

namespace tidemates {

// Incomplete: only opens the home scene, and does not remember the book to show there.
class RunnerLibrary : public Runner {
 public:
  void OnGameEvent(const std::string& /*event_name*/, const std::string& /*book*/, const std::string& /*data*/) {}
  static inline Event<> OnAllPopupsFinished;

  static void Open(int /*book_id*/) { ScreenLoader::Open("2_MyLibrary"); }
  static void OpenNoAds(const std::string& /*book*/, bool manual_fade_out) {
    ScreenLoader::Open("2_MyLibrary", manual_fade_out);
  }
};

}  // namespace tidemates
