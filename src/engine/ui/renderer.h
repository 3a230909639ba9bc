// Draws the scene. The frame loop does not call this by itself, so a headless run draws only when it is asked to.
#pragma once

#include "engine/async/task.h"
#include "engine/ui/draw_order.h"

namespace tidemates::Renderer {

// In pixels: the platform's screen, or 720 x 1280 while there is no platform.
Vec2 ScreenSize();

// Draws to the screen's framebuffer, unless nothing has changed since the last time. True when it drew: the caller
// then presents the frame. The screen's pictures are decoded a share a frame (see Texture), and the frame after one is
// complete draws again; the first frame of a run shows them all at once.
bool DrawScreen();
// For a cover that is about to lift, so that what it hid shows whole: until the screen has drawn this frame and has no
// picture left to decode, for a second and a half of real time at most. Frames decode for longer while it waits.
Pause UntilPicturesDecoded();
// Has the next `DrawScreen` draw in any case, as after the window was covered.
void Invalidate();
// The screen as it would be drawn now, with all its pictures.
Pixels CaptureScreen();

// Behind Camera::Render. Throws when the camera has no target.
void DrawToTarget(const Camera& camera);

// All of a frame's work before the GL calls. `order` must outlast the list.
void BuildDrawList(const DrawOrder& order, PixelSize size, DrawList& list);

// Decodes the pictures of the list: on the screen within this frame's share, into a target all of them.
enum class Decoding { InShare, Whole };
void DecodePictures(const DrawList& list, Decoding decoding);

}  // namespace tidemates::Renderer
