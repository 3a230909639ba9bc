#include "integrations/push/one_signal_manager.h"

namespace tidemates {

REGISTER_COMPONENT(OneSignalManager);

}  // namespace tidemates
