// Commands for the finger and the keys.

#include "core/popups/popup_manager.h"
#include "driver/driver.h"
#include "engine/base/enums.h"
#include "engine/ui/safe_area.h"

namespace tidemates {
ENUM_NAMES(Key, Back, Space, Enter, Backspace, Delete, Left, Right, Home, End, Paste)
}

namespace tidemates::driver {
namespace {

void Tap(Driver& driver, std::string_view place) {
  if (ParsePoint(place, ScreenSize())) {
    driver.Game().TapAt(driver.Locate(place));
  } else {
    driver.Game().Tap(Unquote(place));
  }
}

std::pair<Vec2, Vec2> ReadStroke(Driver& driver, std::string_view arguments) {
  if (const size_t by = arguments.rfind(" by "); by != std::string_view::npos) {
    if (const std::optional<Vec2> shift = ParsePoint(arguments.substr(by + 4), ScreenSize())) {
      const Vec2 from = driver.Locate(arguments.substr(0, by));
      return {from, from + Vec2(shift->x, -shift->y)};
    }
  }
  const size_t to = arguments.rfind(" to ");
  if (to == std::string_view::npos) throw ScriptError("Expected PLACE to PLACE, or PLACE by X,Y");
  return {driver.Locate(arguments.substr(0, to)), driver.Locate(arguments.substr(to + 4))};
}

void Drag(Driver& driver, std::string_view arguments) {
  const auto [from, to] = ReadStroke(driver, arguments);
  driver.Game().Drag(from, to, 0.4s, 0.3s);
}

void Fling(Driver& driver, std::string_view arguments) {
  const auto [from, to] = ReadStroke(driver, arguments);
  driver.Game().Drag(from, to, 0.15s);
}

// The back key reaches the front popup only once it is idle, and the screen only once the dimming has gone: before
// that the game passes it over. As `tap` gives its target time to come to rest, the key waits for either.
bool PopupsSettled() {
  const Ref<PopupManager> popups = PopupManager::Instance();
  if (!popups || !popups->IsShowingPopups()) return true;
  const Ref<Popup> front = popups->FrontPopup();
  return front && front->state == Popup::State::Idle;
}

void PressKey(Driver& driver, std::string_view name) {
  constexpr Seconds kPatience = 5s;
  const std::optional<Key> key = ParseEnum<Key>(name, Case::Ignore);
  if (!key) throw ScriptError("The keys are back, space, enter, backspace, delete, left, right, home, end and paste");
  if (*key == Key::Back) std::ignore = driver.Game().WaitUntil(&PopupsSettled, kPatience);
  driver.Game().PressKey(*key);
}

const Command kTap("tap", "PLACE", "taps a target, or a point X,Y", &Tap);
const Command kDrag("drag", "PLACE to|by PLACE", "drags, rests and lets go", &Drag);
const Command kFling("fling", "PLACE to|by PLACE", "drags quickly and lets go on the move", &Fling);
const Command kKey("key", "NAME", "presses back, space, enter, backspace, ...", &PressKey);
const Command kType("type", "TEXT", "types into the text field that has the focus",
                    [](Driver& driver, std::string_view text) { driver.Game().Type(Unquote(text)); });

}  // namespace
}  // namespace tidemates::driver
