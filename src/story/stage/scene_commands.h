// The commands that change the background or hand the screen to a cut-scene.
#pragma once

#include "story/player/story_commands.h"

namespace tidemates {

// Removes the background of that name, or "all" of them. For tools: no story can call it.
void Command_DeleteScene(NarrativeCanvas& canvas, const Words& words);

}  // namespace tidemates
