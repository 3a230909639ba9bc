// How a scene's name arranges the stage. Names are compared in any case.
//
//   narrator_...      nobody on stage, and the narrator's box lower
//   ..._tv            the two cast slots stand on a television
//   ...diary_room...  the player alone, close up (but not "diary_room_group")
#pragma once

#include <string_view>

namespace tidemates {

class NarrativeCanvas;

bool IsNarratorScene(std::string_view scene_name);
bool IsTvScene(std::string_view scene_name);

// Applies the layout of the television or the diary room, and gives true; or else the normal one.
bool IsCustomScene_Command(NarrativeCanvas& canvas, std::string_view scene_name);
// Gives the stage to the narrator alone, or takes the player back on.
void SetNarratorLayout(NarrativeCanvas& canvas, bool narrator_alone);

// Hurries the background's animation to its end.
void FinishSceneAnim(NarrativeCanvas& canvas);

}  // namespace tidemates
