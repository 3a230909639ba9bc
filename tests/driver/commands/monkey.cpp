// A player with no plan, who finds what a script with one never would.

#include <random>

#include "driver/driver.h"
#include "engine/ui/safe_area.h"

namespace tidemates::driver {
namespace {

// Its chance is its own, so that the game draws the same numbers as it would for a person.
class Monkey {
 public:
  Monkey(HeadlessGame& game, std::uint64_t seed) : game_(game), chance_(seed) {}

  // Says what it did.
  std::string Act() {
    if (game_.GetPlatform().TakesText() && Below(2) == 0) return Type();
    const std::size_t roll = Below(100);
    if (roll < 55) return TapSomething();
    if (roll < 70) return TapAnywhere();
    if (roll < 80) return Drag();
    if (roll < 85) return PressKey();
    return Wait();
  }

 private:
  std::size_t Below(std::size_t limit) { return chance_() % limit; }
  Vec2 Anywhere() {
    return {Below(static_cast<std::size_t>(ScreenSize().x)), Below(static_cast<std::size_t>(ScreenSize().y))};
  }

  std::string TapSomething() {
    const std::vector<TapSpot> spots = TappableObjects();
    if (spots.empty()) return Wait();
    const TapSpot& spot = spots[Below(spots.size())];
    std::string deed = "tapped " + spot.object->FullPath();
    game_.TapAt(spot.point);
    game_.Step(static_cast<int>(Below(20)));
    return deed;
  }

  std::string TapAnywhere() {
    const Vec2 point = Anywhere();
    game_.TapAt(point);
    return fmt::format("tapped {},{}", point.x, ScreenSize().y - point.y);
  }

  std::string Drag() {
    const Vec2 from = Anywhere();
    const Vec2 to = Anywhere();
    game_.Drag(from, to, 0.05s * (1 + Below(8)));
    return "dragged";
  }

  std::string PressKey() {
    const bool back = Below(5) != 0;
    game_.PressKey(back ? Key::Back : Key::Enter);
    return back ? "pressed back" : "pressed enter";
  }

  std::string Type() {
    static constexpr std::string_view kTexts[] = {"Robin", "Zoë", " ", "<b>", "{0}", "🌊", "O'Neil \"/..\\", "12345"};
    const std::string_view text = kTexts[Below(std::size(kTexts))];
    game_.Type(text);
    return fmt::format("typed {}", text);
  }

  std::string Wait() {
    game_.Wait(0.1s * (1 + Below(20)));
    return "waited";
  }

  HeadlessGame& game_;
  std::mt19937_64 chance_;
};

void RunMonkey(Driver& driver, std::string_view count) {
  const auto total = static_cast<int>(ParseNumber(count));
  Monkey monkey(driver.Game(), driver.Seed() + static_cast<std::uint64_t>(Time::FrameCount() << 20));
  for (int done = 1; done <= total; ++done) {
    const std::string deed = monkey.Act();
    Log::Debug("The monkey {}", deed);
    try {
      driver.CheckForErrors();
    } catch (const ScriptError& error) {
      throw ScriptError(fmt::format("{} (at action {} the monkey {})", error.what(), done, deed));
    }
    if (driver.Game().GetApplication().HasQuit()) driver.Restart(fmt::format("monkey {}", total - done));
  }
}

const Command kMonkey("monkey", "N", "N random taps, drags, keys and waits", &RunMonkey);

}  // namespace
}  // namespace tidemates::driver
