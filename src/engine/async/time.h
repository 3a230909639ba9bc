// The frame loop's clocks. They stand still within a frame; the calendar is in engine/base/clock.h.
#pragma once

#include <cstdint>

#include "engine/base/clock.h"

namespace tidemates::Time {

inline constexpr Seconds kFixedStep = 0.02s;
inline constexpr float kMaxScale = 20;

// Game time, which the scale speeds up or stops.
Seconds Now();
Seconds Delta();
Seconds SinceSceneLoad();

// Real time since the start of the run.
Seconds Realtime();
Seconds RealDelta();

std::int64_t FrameCount();

float Scale();
// Clamped from 0 to `kMaxScale`.
void SetScale(float scale);

// Frames a second that the main loop aims for.
int TargetFrameRate();
void SetTargetFrameRate(int rate);

// For the frame loop. A long stall moves game time by a third of a second at most.
void BeginFrame(Seconds real_delta);

// How long the main thread has worked on this frame so far, by the machine's own clock, so that work that can wait is
// spread over frames. It plays no part in the game, which keeps to the clocks above.
Seconds FrameWork();
// For the frame loop, first thing in a frame.
void BeginFrameWork();
void MarkSceneLoad();

}  // namespace tidemates::Time
