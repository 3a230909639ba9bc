// The whole game with no window, on a virtual clock, and a player's hands to work it. One to a process.
//
// A target is a visible text, in which `*` stands for any run of characters, or "@" and an object's name, which may
// follow the names of some of its ancestors: "@PopupInfo/Close". Points are screen pixels from the bottom-left corner.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "app/application.h"
#include "engine/base/files.h"
#include "engine/base/geometry.h"
#include "engine/platform/headless/headless_platform.h"

namespace tidemates {

class HeadlessGame {
 public:
  // Noon, UTC, on Wednesday 4 March 2026.
  static constexpr TimePoint kDefaultNow{1772625600s};

  // No scene is open yet: call `Start`, or make objects by hand.
  explicit HeadlessGame(Options options, std::uint64_t seed = 1, TimePoint now = kDefaultNow);

  // Opens the first scene and runs its first frame.
  void Start();
  Application& GetApplication() { return application_; }
  HeadlessPlatform& GetPlatform();
  VirtualClock& GetClock() { return *clock_; }

  // Each frame lasts as long as the game's target frame rate says.
  void Step(int frames = 1);
  void Wait(Seconds time);
  // False when the time ran out or the game quit first.
  [[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, Seconds limit = 30s);

  // Gives the target a few seconds to appear, come to rest and be uncovered, then taps it through the real hit test.
  // Throws, saying what is in the way, when it cannot be tapped.
  void Tap(std::string_view target);
  void TapAt(Vec2 point);
  // The finger is lifted while still moving, unless it first rests for `hold`.
  void Drag(Vec2 from, Vec2 to, Seconds duration = 0.3s, Seconds hold = {});
  // Throws when no text field has the focus.
  void Type(std::string_view text);
  void PressKey(Key key);
  // Runs the frame in which the event arrives.
  void Send(PlatformEvent event);

  // As when the player leaves for another app and comes back.
  void Pause();
  void Resume();

  // Draws the screen as it is now into a PNG file.
  void Screenshot(const Path& file);

 private:
  std::shared_ptr<VirtualClock> clock_;
  Application application_;
};

}  // namespace tidemates
