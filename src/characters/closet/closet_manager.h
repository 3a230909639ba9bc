// The closet screen.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: there is no closet to open or close.
class ClosetManager : public Component {
 public:
  static bool HandleEscape() { return false; }
};

}  // namespace tidemates
