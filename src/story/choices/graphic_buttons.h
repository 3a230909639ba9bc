// A choice shown as pictures, after the command "graphicButtons template". A tap marks a picture and a button confirms
// it. When the book has no such template, or one with too few pictures, the ordinary buttons are shown.
#pragma once

#include "story/runner/dialogue_ui_behaviour.h"

namespace tidemates {

class NarrativeCanvas;

Routine CR_GraphicButtons(NarrativeCanvas& canvas, Tessel::OptionSet options, Tessel::SelectOption select);

}  // namespace tidemates
