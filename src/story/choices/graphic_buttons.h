// A choice shown as pictures.
#pragma once

#include "story/runner/dialogue_ui_behaviour.h"

namespace tidemates {

class NarrativeCanvas;

// Incomplete: presents nothing; no command asks for pictures.
inline Routine CR_GraphicButtons(NarrativeCanvas&, Tessel::OptionSet, Tessel::SelectOption) { co_return; }

}  // namespace tidemates
