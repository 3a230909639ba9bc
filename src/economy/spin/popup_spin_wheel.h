// The prize wheel.
#pragma once

#include "engine/base/ref.h"

namespace tidemates {

// Incomplete: shows nothing.
class PopupSpinWheel {
 public:
  static void Show() {}
};

}  // namespace tidemates
