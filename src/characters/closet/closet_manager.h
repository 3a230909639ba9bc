// The closet screen.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

enum class AvatarDress;

// Incomplete: there is no closet to open or close.
class ClosetManager : public Component {
 public:
  static void Show(const std::string& /*book_key*/, const Action& /*on_loaded*/,
                   const std::function<void(Ref<SceneObject>)>& on_return, bool /*show_reset*/) {
    on_return(nullptr);
  }
  static void Show(const std::string& /*book_key*/, AvatarDress, const Action& /*on_loaded*/,
                   const std::function<void(Ref<SceneObject>)>& on_return) {
    on_return(nullptr);
  }
  static bool HandleEscape() { return false; }
};

}  // namespace tidemates
