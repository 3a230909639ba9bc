// The calendar of daily prizes, reached as `App::DailyPrizes()`.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: holds no prizes.
class DailyPrizes : public Component {};

}  // namespace tidemates
