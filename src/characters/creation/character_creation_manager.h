// The screen on which the player makes their character.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: there is no screen to open.
class CharacterCreationManager : public Component {
 public:
  static bool HandleEscape() { return false; }
  static void Show(const std::string& /*book_key*/, const Action& /*on_loaded*/,
                   const std::function<void(Ref<SceneObject>)>& on_return, bool /*skip_name_config*/) {
    on_return(nullptr);
  }
};

}  // namespace tidemates
