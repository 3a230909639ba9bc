#include "economy/ads/ads_manager.h"

namespace tidemates {

REGISTER_COMPONENT(AdsManager);

}  // namespace tidemates
