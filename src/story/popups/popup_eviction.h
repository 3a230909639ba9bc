// Tells an evicted player so, and offers to replay the episode.
#pragma once

#include "core/screens/screen_loader.h"

namespace tidemates {

// Incomplete: shows nothing and goes home.
class PopupEviction {
 public:
  static void Show(const Ref<SceneObject>& /*player*/, int /*current_episode*/) { ScreenLoader::Open("2_MyLibrary"); }
};

}  // namespace tidemates
