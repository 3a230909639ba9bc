#include "economy/daily/end_of_day_chest_banner.h"

namespace tidemates {

REGISTER_COMPONENT(EndOfDayChestBanner);

}  // namespace tidemates
