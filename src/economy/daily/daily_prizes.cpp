#include "economy/daily/daily_prizes.h"

namespace tidemates {

REGISTER_COMPONENT(DailyPrizes);

}  // namespace tidemates
