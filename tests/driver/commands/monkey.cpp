// A player with no plan, who finds what a script with one never would.

#include <cctype>
#include <random>

#include "driver/driver.h"
#include "driver/whereabouts.h"
#include "engine/base/strings.h"
#include "engine/ui/safe_area.h"

namespace tidemates::driver {
namespace {

// Its chance is its own, so that the game draws the same numbers as it would for a person.
class Monkey {
 public:
  Monkey(HeadlessGame& game, std::uint64_t seed) : game_(game), chance_(seed) {}

  // Says what it did.
  std::string Act() {
    if (game_.GetPlatform().TakesText() && Below(4) == 0) return Type();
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

  // Half the time it leaves a good name, since some dialogs are left in no other way.
  std::string Type() {
    static constexpr std::string_view kOddTexts[] = {"Zoë", " ", "<b>", "{0}", "🌊", "O'Neil \"/..\\", "12345"};
    const bool behaves = Below(2) == 0;
    if (behaves) Erase();
    const std::string_view text = behaves ? "Robin" : kOddTexts[Below(std::size(kOddTexts))];
    if (game_.GetPlatform().TakesText()) game_.Type(text);
    return fmt::format("typed {}", text);
  }

  void Erase() {
    constexpr int kLongestName = 16;
    game_.PressKey(Key::End);
    for (int erased = 0; erased < kLongestName; ++erased) game_.PressKey(Key::Backspace);
  }

  std::string Wait() {
    game_.Wait(0.1s * (1 + Below(20)));
    return "waited";
  }

  HeadlessGame& game_;
  std::mt19937_64 chance_;
};

// Notices a screen that cannot be left: one that no longer changes, or one that leads neither home nor to a story.
class Lookout {
 public:
  // Called after each action.
  void Look() {
    if (++actions_ % kActionsPerLook != 0) return;
    if (std::string texts = TextsWithoutDigits(); texts != texts_) {
      texts_ = std::move(texts);
      last_change_ = actions_;
    }
    if (AtHome() || AtStoryLine() || InToolScene()) last_free_ = actions_;
    if (actions_ - last_change_ > kMaxUnchanged) throw ScriptError("The screen no longer changes");
    if (actions_ - last_free_ > kMaxAway) throw ScriptError("The screen cannot be left");
  }

 private:
  static constexpr int kActionsPerLook = 4;
  static constexpr int kMaxUnchanged = 200;
  static constexpr int kMaxAway = 800;

  // A countdown, or the dots of "Loading..." coming and going, is no sign of life.
  static std::string TextsWithoutDigits() {
    std::string texts = Join(VisibleTexts(), "\n");
    std::erase_if(texts, [](unsigned char c) { return std::isdigit(c) || c == '.'; });
    return texts;
  }

  int actions_ = 0;
  int last_change_ = 0;
  int last_free_ = 0;
  std::string texts_;
};

void RunMonkey(Driver& driver, std::string_view count) {
  const auto total = static_cast<int>(ParseNumber(count));
  Monkey monkey(driver.Game(), driver.Seed() + static_cast<std::uint64_t>(Time::FrameCount() << 20));
  Lookout lookout;
  for (int done = 1; done <= total; ++done) {
    const std::string deed = monkey.Act();
    Log::Debug("The monkey {}", deed);
    try {
      driver.CheckForErrors();
      lookout.Look();
    } catch (const ScriptError& error) {
      throw ScriptError(fmt::format("{} (at action {} the monkey {})", error.what(), done, deed));
    }
    if (driver.Game().GetApplication().HasQuit()) driver.Restart(fmt::format("monkey {}", total - done));
  }
}

const Command kMonkey("monkey", "N", "N random taps, drags, keys and waits; fails where it cannot get away",
                      &RunMonkey);

}  // namespace
}  // namespace tidemates::driver
