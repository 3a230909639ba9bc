/*
 * Tells from the active scene, the story canvas and what can be tapped whether the player could go
 * on playing, and offers the `arrive` command, which taps its way through dialogs until one of
 * these places is reached. The predicates only look; `Arrive` alone acts on the game.
 */
#include "driver/whereabouts.h"

#include "core/app/app.h"
#include "core/popups/popup_manager.h"
#include "driver/driver.h"
#include "engine/scene/scenes.h"
#include "story/player/narrative_canvas.h"
#include "support/story_reader.h"

namespace tidemates::driver {

bool AtHome() { return Scenes::ActiveName() == Constants::SCENE_LIBRARY && FindTapPoint("@HomeTab"); }

bool AtStoryLine() {
  const Ref<NarrativeCanvas> canvas = NarrativeCanvas::GetInstance();
  return canvas && canvas->waitingForLineContinue && FindTapPoint("@ClickScreen");
}

// A popup can lie over the options while they are still there to read, so both are asked.
bool AtStoryChoice() { return !StoryReader::Options().empty() && !PopupManager::ShowingPopup(); }

bool InToolScene() {
  const std::string& scene = Scenes::ActiveName();
  return scene != Constants::SCENE_LAUNCH && scene != Constants::SCENE_LIBRARY && !NarrativeCanvas::GetInstance();
}

namespace {

void Arrive(Driver& driver, std::string_view arguments) {
  if (!arguments.empty() && arguments != "keep") throw ScriptError("Expected: arrive [keep]");
  const char* const save = arguments.empty() ? "@Cloud/Choose" : "@Local/Choose";
  constexpr int kPatience = 120;
  for (int waited = 0; !AtHome() && !AtStoryLine() && !AtStoryChoice() && !FindTapPoint("@Sheet/Confirm"); ++waited) {
    // Gives up after 120 rounds of a second each on the game's clock.
    if (waited == kPatience) throw ScriptError("Neither the home nor a story was reached");
    // Each name is looked up just before its tap, because an earlier tap in the same round may
    // have changed the screen. The save's button depends on the argument, so that a conflict is
    // settled the way the script asked.
    for (const char* way_on : {"@Ok", "@Close", "@Claim", save, "@Yes", "@*RewardClaim/Touch"}) {
      if (const std::optional<Vec2> point = FindTapPoint(way_on)) driver.Game().TapAt(*point);
    }
    driver.Game().Wait(1s);
  }
}

const Command kArrive("arrive", "[keep]",
                      "closes dialogs until the home, a story or its wardrobe can be played; at a save conflict it "
                      "takes the cloud's save, or with keep this device's",
                      &Arrive);

}  // namespace
}  // namespace tidemates::driver
