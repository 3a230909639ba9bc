// Asks the player to rate the game.
#pragma once

#include "engine/base/ref.h"

namespace tidemates {

// Incomplete: is never due.
class PopupRateUs {
 public:
  static bool ShouldBeShown() { return false; }
  static void Show(const Action& on_hide) { on_hide(); }
};

}  // namespace tidemates
