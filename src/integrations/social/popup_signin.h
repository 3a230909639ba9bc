// Signing in with a social account.
#pragma once

#include "engine/base/ref.h"

namespace tidemates {

// Incomplete: shows nothing.
class PopupSignin {
 public:
  static void Show(const Action& /*on_close*/) {}
};

}  // namespace tidemates
