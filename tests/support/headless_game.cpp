/*
 * Drives the application frame by frame on a virtual clock and turns taps, drags, text and keys
 * into platform events. `Step` is the only place where time advances; the waits and `Send` go
 * through it, so no input arrives without a frame that handles it. `Tap` asks the screen reader
 * for a reachable point and leaves the press itself to `TapAt`. Runs are meant to repeat, so the
 * random seed and the clock are set before the application is built.
 */
#include "support/headless_game.h"

#include <glm/geometric.hpp>

#include "engine/async/time.h"
#include "engine/base/random.h"
#include "engine/net/http.h"
#include "engine/ui/renderer.h"
#include "support/frame_meter.h"
#include "support/screen_reader.h"

namespace tidemates {
namespace {

using EventType = PlatformEvent::Type;

constexpr Seconds kTapPatience = 5s;
// Something that bobs for ever is tapped on the move after this long.
constexpr Seconds kRestPatience = 1s;
// A finger is never quicker than this.
constexpr int kFramesPressed = 3;

std::shared_ptr<VirtualClock> MakeRepeatable(std::uint64_t seed, TimePoint now) {
  Random::Seed(seed);
  auto clock = std::make_shared<VirtualClock>(now);
  SetDeviceClock(clock);
  Http::SetPollPatience(20ms);
  return clock;
}

std::unique_ptr<Platform> MakePlatform(const PlatformSettings& settings) {
  return std::make_unique<HeadlessPlatform>(settings);
}

Seconds FrameLength() { return Seconds(1.0 / Time::TargetFrameRate()); }

}  // namespace

// `clock_` is declared before `application_`, so the seed and the virtual clock are in place when
// the application's constructor runs. Swapping the members would break that.
HeadlessGame::HeadlessGame(Options options, std::uint64_t seed, TimePoint now)
    : clock_(MakeRepeatable(seed, now)), application_(std::move(options), &MakePlatform) {}

void HeadlessGame::Start() {
  application_.OpenFirstScene();
  Step();
}

// Throws `std::bad_cast` if the current platform is not the headless one.
HeadlessPlatform& HeadlessGame::GetPlatform() { return dynamic_cast<HeadlessPlatform&>(Platform::Current()); }

void HeadlessGame::Step(int frames) {
  for (int frame = 0; frame < frames; ++frame) {
    // Asked anew for each frame, because the game may change its target frame rate between two of
    // them.
    const Seconds length = FrameLength();
    // The clock moves first, so that the tick already sees the time at which its frame ends.
    clock_->Advance(length);
    FrameMeter::Run([&] { application_.Tick(length); });
  }
}

void HeadlessGame::Wait(Seconds time) {
  // The half frame in the loop's test absorbs rounding: at 60 frames a second, one second is 60
  // steps, not sometimes 61. A time of zero runs no frame.
  const Seconds end = clock_->Uptime() + time;
  while (clock_->Uptime() + FrameLength() / 2 < end) Step();
}

bool HeadlessGame::WaitUntil(const std::function<bool()>& condition, Seconds limit) {
  const Seconds end = clock_->Uptime() + limit;
  // The condition is checked before the first step and again after the last, so one that already
  // holds costs no frame and one met just at the limit still counts.
  while (!condition()) {
    if (clock_->Uptime() >= end || application_.HasQuit()) return false;
    Step();
  }
  return true;
}

void HeadlessGame::Tap(std::string_view target) {
  std::optional<Vec2> point;
  Seconds moving{};
  const auto ready = [&] {
    // Keeps the point of the previous look for comparison. A tap therefore needs the target in two
    // successive looks, a frame apart.
    const std::optional<Vec2> before = std::exchange(point, FindTapPoint(target));
    if (!point || !before) return false;
    moving += FrameLength();
    // Less than half a pixel in a frame counts as rest.
    return glm::distance(*point, *before) < 0.5f || moving > kRestPatience;
  };
  // A target that ran out of patience while still reachable is tapped all the same; only one with
  // no point at the last look throws.
  if (!WaitUntil(ready, kTapPatience) && !point) throw std::runtime_error(WhyNotTappable(target));
  TapAt(*point);
}

void HeadlessGame::TapAt(Vec2 point) {
  Send({.type = EventType::PointerDown, .position = point});
  // `Send` has already run the first pressed frame, so two more make three before the finger
  // lifts.
  Step(kFramesPressed - 1);
  Send({.type = EventType::PointerUp, .position = point});
}

void HeadlessGame::Drag(Vec2 from, Vec2 to, Seconds duration, Seconds hold) {
  Send({.type = EventType::PointerDown, .position = from});
  // Rounded down, but at least one move, so that the finger reaches `to`: 0.25 s at 50 frames a
  // second is 12.5, hence 12 moves.
  const int frames = std::max(static_cast<int>(duration / FrameLength()), 1);
  for (int frame = 1; frame <= frames; ++frame) {
    const float progress = static_cast<float>(frame) / static_cast<float>(frames);
    Send({.type = EventType::PointerMove, .position = glm::mix(from, to, progress)});
  }
  Wait(hold);
  Send({.type = EventType::PointerUp, .position = to});
}

void HeadlessGame::Type(std::string_view text) {
  if (!GetPlatform().TakesText()) throw std::runtime_error("No text field has the focus");
  Send({.type = EventType::Text, .text = std::string(text)});
}

void HeadlessGame::PressKey(Key key) {
  Send({.type = EventType::KeyDown, .key = key});
  Send({.type = EventType::KeyUp, .key = key});
}

void HeadlessGame::Send(PlatformEvent event) {
  GetPlatform().Post(std::move(event));
  Step();
}

void HeadlessGame::Pause() {
  // Posted without a step, so both events arrive in the same frame, the loss of focus first.
  // `Resume` mirrors the order.
  GetPlatform().Post({EventType::FocusLost});
  Send({EventType::Paused});
}

void HeadlessGame::Resume() {
  GetPlatform().Post({EventType::Resumed});
  Send({EventType::FocusGained});
}

void HeadlessGame::Screenshot(const Path& file) {
  if (!WriteFile(std::filesystem::absolute(file), Renderer::CaptureScreen().EncodePng())) {
    throw std::runtime_error("Cannot write " + file.string());
  }
}

}  // namespace tidemates
