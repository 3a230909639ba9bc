// Offers a seasonal gift.
#pragma once

#include <string>

#include "engine/base/ref.h"

namespace tidemates {

// Incomplete: shows nothing.
class PopupSeasonalGift {
 public:
  static bool Show(const std::string& /*key*/, const std::string& /*action_url*/, const Action& /*on_hide*/) {
    return false;
  }
};

}  // namespace tidemates
