// The story variables that outlast an episode, reached as `App::GetNarrativeVars()`.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: holds no variables.
class NarrativeVars : public Component {};

}  // namespace tidemates
