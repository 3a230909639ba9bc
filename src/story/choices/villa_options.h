// A choice shown as places on a map, after the command "openVilla time [tutorial [openAnnex]]".
//
// An option reads "Pool:ana,ben": a place and the cast to be met there. Any other becomes a button below the map.
#pragma once

#include "story/runner/dialogue_ui_behaviour.h"

namespace tidemates {

class NarrativeCanvas;

Routine CR_DoRunVillaOptions(NarrativeCanvas& canvas, Tessel::OptionSet options, Tessel::SelectOption select);

}  // namespace tidemates
