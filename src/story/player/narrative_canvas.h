// The story player.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "story/player/narrative_canvas_params.h"

namespace tidemates {

// Incomplete: plays nothing and keeps no autosave.
class NarrativeCanvas : public Component {
 public:
  using NarrativeCanvasParams = tidemates::NarrativeCanvasParams;

  // Empty outside the story scene.
  static inline Ref<NarrativeCanvas> instance;

  static std::vector<std::string> GetAutoSaveNames(std::string_view /*book_key*/) { return {}; }
  static void RuntimeProgress_Delete(const std::vector<std::string>& /*names*/) {}

  int GetCurrentStepCount() const { return 0; }
  // The index of the option chosen last.
  std::string PrevSelectedOption() const { return "0"; }
};

}  // namespace tidemates
