#include "economy/store/iap.h"

namespace tidemates {

REGISTER_COMPONENT(IAP);

}  // namespace tidemates
