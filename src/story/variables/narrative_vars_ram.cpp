#include "story/variables/narrative_vars_ram.h"

namespace tidemates {

REGISTER_COMPONENT(NarrativeVarsRAM);

}  // namespace tidemates
