// Sends a draw list to OpenGL ES.
#pragma once

#include "engine/base/color.h"
#include "engine/render/draw_list.h"

namespace tidemates {

// Clears `target` (null: the screen) to `background` and draws the list into it.
void SubmitToDevice(const DrawList& list, Color background, Texture* target);

}  // namespace tidemates
