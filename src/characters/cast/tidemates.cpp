#include "characters/cast/tidemates.h"

namespace tidemates {

REGISTER_COMPONENT(Tidemates);

}  // namespace tidemates
