#include "economy/store/xsolla_manager.h"

namespace tidemates {

REGISTER_COMPONENT(XsollaManager);

}  // namespace tidemates
