// Switches the stage between the full view and a close view of whoever speaks.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class SwitchViewTransition : public Component {};

// Incomplete: there is only the full view. The story player looks for this component on or below its own object.
class SwitchViewController : public Component {
 public:
  void SetCurrentFocus(const Ref<SwitchViewTransition>& /*new_focus*/) {}
};

}  // namespace tidemates
