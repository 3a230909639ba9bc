#include "integrations/social/facebook_manager.h"

namespace tidemates {

REGISTER_COMPONENT(FacebookManager);

}  // namespace tidemates
