// An offer that runs out.
#pragma once

#include <string>

namespace tidemates {

// Incomplete: is never due.
class PopupLimitedTimeOffer {
 public:
  static bool ShouldShow(const std::string& /*name*/) { return false; }
  static void Show(const std::string& /*name*/) {}
};

}  // namespace tidemates
