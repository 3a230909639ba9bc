#include "story/variables/narrative_vars.h"

namespace tidemates {

REGISTER_COMPONENT(NarrativeVars);

}  // namespace tidemates
