// Deleting the player's account.
#pragma once

#include "engine/base/ref.h"

namespace tidemates {

// Incomplete: shows nothing.
class PopupDeleteAccount {
 public:
  static void Show() {}
};

}  // namespace tidemates
