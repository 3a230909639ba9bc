/*
 * Registers the component whose icon list is filled through its schema.
 */
#include "economy/store/icons_resources.h"

namespace tidemates {

REGISTER_COMPONENT(IconsResources);

}  // namespace tidemates
