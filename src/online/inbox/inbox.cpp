#include "online/inbox/inbox.h"

namespace tidemates {

REGISTER_COMPONENT(Inbox);

}  // namespace tidemates
