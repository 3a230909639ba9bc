/*
 * Keeps the frame loop's clocks in one shared state, which BeginFrame moves on and the getters
 * read, so readings agree until the next frame begins. FrameWork stands apart: it measures from
 * the last BeginFrameWork on the steady clock.
 */
#include "engine/async/time.h"

#include <algorithm>
#include <chrono>

namespace tidemates::Time {
namespace {

constexpr Seconds kLongestStep = 1.0s / 3;

struct {
  Seconds now{};
  Seconds delta{};
  Seconds scene_loaded{};
  Seconds realtime{};
  Seconds real_delta{};
  std::int64_t frame = 0;
  float scale = 1;
  int target_frame_rate = 60;
} state;

std::chrono::steady_clock::time_point work_began = std::chrono::steady_clock::now();

}  // namespace

Seconds Now() { return state.now; }
Seconds Delta() { return state.delta; }
Seconds SinceSceneLoad() { return state.now - state.scene_loaded; }
Seconds Realtime() { return state.realtime; }
Seconds RealDelta() { return state.real_delta; }
std::int64_t FrameCount() { return state.frame; }

float Scale() { return state.scale; }
void SetScale(float scale) { state.scale = std::clamp(scale, 0.0f, kMaxScale); }

int TargetFrameRate() { return state.target_frame_rate; }
// Zero or a negative rate brings back the default of 60.
void SetTargetFrameRate(int rate) { state.target_frame_rate = rate > 0 ? rate : 60; }

void BeginFrame(Seconds real_delta) {
  ++state.frame;
  state.real_delta = real_delta;
  state.realtime += real_delta;
  // Only game time is capped and scaled. After a stall of 0.5 s at scale 2, realtime gains 0.5 s
  // and now gains 2/3 s.
  state.delta = std::min(real_delta, kLongestStep) * state.scale;
  state.now += state.delta;
}

Seconds FrameWork() { return std::chrono::steady_clock::now() - work_began; }

void BeginFrameWork() { work_began = std::chrono::steady_clock::now(); }

void MarkSceneLoad() { state.scene_loaded = state.now; }

}  // namespace tidemates::Time
