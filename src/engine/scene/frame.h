// One turn of the frame loop, and the application's own events.
#pragma once

#include "engine/base/clock.h"

namespace tidemates {

// Where the engine's modules join a frame. Its whole order is: Input, Network, starts, fixed steps, updates, routines,
// Animation, late updates, destruction, Layout, Draw, end-of-frame routines, destruction, SceneChange.
enum class FramePhase { Input, Network, Animation, Layout, Draw, SceneChange };

// `static const FrameHook kHook(FramePhase::Animation, &AdvanceTweens);` Lower orders run first within a phase.
struct FrameHook {
  FrameHook(FramePhase phase, void (*function)(), int order = 0);
};

// Never throws.
void RunFrame(Seconds real_delta);

// Each tells every created component on an active object.
void NotifyPause(bool paused);
void NotifyFocus(bool focused);
void NotifyQuit();

}  // namespace tidemates
