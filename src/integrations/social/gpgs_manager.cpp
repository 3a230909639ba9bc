#include "integrations/social/gpgs_manager.h"

namespace tidemates {

REGISTER_COMPONENT(GPGSManager);

}  // namespace tidemates
