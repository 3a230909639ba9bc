// A choice shown as places on a map.
#pragma once

#include "story/runner/dialogue_ui_behaviour.h"

namespace tidemates {

class NarrativeCanvas;

// Incomplete: presents nothing; no command asks for the map.
inline Routine CR_DoRunVillaOptions(NarrativeCanvas&, Tessel::OptionSet, Tessel::SelectOption) { co_return; }

}  // namespace tidemates
