// The calendar in which the day's prize is claimed.
#pragma once

#include "engine/base/ref.h"

namespace tidemates {

// Incomplete: shows nothing.
class PopupDailyPrize {
 public:
  static void Show(const Action& on_hidden) { on_hidden(); }
};

}  // namespace tidemates
