// Offers a reward for sharing the game.
#pragma once

#include "engine/base/ref.h"

namespace tidemates {

// Incomplete: shows nothing.
class PopupShare {
 public:
  static void Show(const Action& /*on_close*/) {}
};

}  // namespace tidemates
