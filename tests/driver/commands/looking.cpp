// Commands that watch the screen.

#include "driver/driver.h"
#include "engine/scene/scenes.h"

namespace tidemates::driver {
namespace {

// Virtual time: longer than any launch, download or cut scene.
constexpr Seconds kPatience = 120s;
// Reading the screen costs more than a frame does.
constexpr int kFramesBetweenLooks = 4;

// Waits for one condition on behalf of `until`, `gone` and `scene`, and throws a ScriptError if it
// does not come to hold; `otherwise` ends the message, as in "After 120 s, it is still visible".
void Await(Driver& driver, const std::function<bool()>& condition, std::string_view otherwise) {
  int frame = 0;
  const auto holds = [&] {
    // Comes before the look and on every call, so an error ends the wait at once instead of
    // passing for a timeout.
    driver.CheckForErrors();
    // The count rises on every call, but the condition runs only on calls 0, 4, 8 and so on; what
    // shows only between two looks is missed.
    return frame++ % kFramesBetweenLooks == 0 && condition();
  };
  if (driver.Game().WaitUntil(holds, kPatience)) return;
  // Told apart first, since a quit can end the wait long before the 120 s that the next message
  // claims.
  if (driver.Game().GetApplication().HasQuit()) throw ScriptError("The game has quit");
  throw ScriptError(fmt::format("After {} s, {}", kPatience.count(), otherwise));
}

const Command kUntil("until", "TARGET", "waits until it is visible", [](Driver& driver, std::string_view target) {
  Await(driver, [&] { return IsVisible(Unquote(target)); }, "it has not appeared");
});

// A target that has not appeared yet also counts as gone.
const Command kGone("gone", "TARGET", "waits until it is not visible", [](Driver& driver, std::string_view target) {
  Await(driver, [&] { return !IsVisible(Unquote(target)); }, "it is still visible");
});

const Command kScene("scene", "NAME", "waits until that scene is open", [](Driver& driver, std::string_view name) {
  // Compared exactly as given, without Unquote.
  Await(driver, [&] { return Scenes::ActiveName() == name; }, "another scene is open");
});

const Command kExpect("expect", "TARGET", "it is visible now", [](Driver&, std::string_view target) {
  if (!IsVisible(Unquote(target))) throw ScriptError("It is not visible");
});

const Command kAbsent("absent", "TARGET", "it is not visible now", [](Driver&, std::string_view target) {
  if (IsVisible(Unquote(target))) throw ScriptError("It is visible");
});

const Command kCovered("covered", "TARGET", "it is visible but cannot be tapped", [](Driver&, std::string_view target) {
  // Without this check, a target that is absent altogether could pass as covered.
  if (!IsVisible(Unquote(target))) throw ScriptError("It is not visible");
  if (FindTapPoint(Unquote(target))) throw ScriptError("It can be tapped");
});

const Command kDump("dump", "", "prints the scene, the visible texts and the tappable objects",
                    [](Driver&, std::string_view) { fmt::print("{}", DescribeScreen()); });

const Command kShot("shot", "FILE.png", "takes a screenshot",
                    [](Driver& driver, std::string_view file) { driver.Game().Screenshot(Unquote(file)); });

}  // namespace
}  // namespace tidemates::driver
