#include "economy/quests/quest.h"

namespace tidemates {

REGISTER_COMPONENT(Quest);

}  // namespace tidemates
