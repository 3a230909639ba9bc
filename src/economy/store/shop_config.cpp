#include "economy/store/shop_config.h"

namespace tidemates {

REGISTER_COMPONENT(ShopConfig);

}  // namespace tidemates
