/*
 * Works the in-story debug tools on short scripts: browsing and replaying steps, save slots,
 * editing variables, auto-continue and the speed of time. The fixture turns debug mode on and
 * opens a four-line story; a test that needs a choice or a map opens its own script over it.
 */
#include "core/app/app.h"
#include "core/state/encrypter.h"
#include "core/state/game.h"
#include "engine/scene/scenes.h"
#include "integrations/debug/popup_debug_navigation.h"
#include "story/choices/open_villa_manager.h"
#include "story/player/narrative_canvas.h"
#include "story/player/runtime_save.h"
#include "story/variables/narrative_vars.h"
#include "story/variables/narrative_vars_ram.h"
#include "support/story_fixture.h"

namespace tidemates {
namespace {

class StoryDebugTest : public StoryTest {
 protected:
  StoryDebugTest() {
    App::SetDebugMode(true);
    Open("Amy: One\nAmy: Two\nAmy: Three\nAmy: Four");
  }

  void ReadOnTo(const std::string& line) {
    // The limit of four taps ends the loop when the line does not come. A failed ASSERT here
    // leaves only this helper, and the calling test runs on.
    for (int taps = 0; taps < 4 && ShownLine() != line; ++taps) Player().OnClickContinue(), game.Wait(1s);
    ASSERT_EQ(ShownLine(), line);
  }
  void Tap(std::initializer_list<const char*> targets) {
    for (const char* target : targets) game.Tap(target);
    game.Wait(1s);
  }
};

TEST_F(StoryDebugTest, TheBrowserStaysWithinTheHistoryAndGoesBackToAStep) {
  ReadOnTo("Three");
  Tap({"@Inspect", "+10"});
  // Three lines have been read, so +10 stops at step 3 although the story has four. -10 then stops
  // at step 1, and +1 leads to step 2, the one that Go returns to.
  EXPECT_TRUE(IsVisible("Narrative Step 3 / 3"));
  Tap({"-10"});
  EXPECT_TRUE(IsVisible("*Amy: One"));
  Tap({"+1", "Go", "OK"});
  EXPECT_EQ(ShownLine(), "Two");
  EXPECT_EQ(Player().GetCurrentStepCount(), 2);
}

TEST_F(StoryDebugTest, ADamagedSlotIsRefusedAndHarmsNothing) {
  const auto encrypted = [](const std::string& text) {
    return Encrypter::EncryptRijndael(text, Constants::PASS_PHRASE());
  };
  App::GetNarrativeVars()->SetEpisodeVar(1, 1, "$s01001_kept", true);
  const std::string stored = App::GetNarrativeVars()->ToJSONString();
  const std::string progress = encrypted(Player().runtimeSave->GetJSON());
  // Slot 0 stays empty, slot 1 gets variables that were not encrypted, and slot 2 variables that
  // decrypt to broken JSON. Slots 1 and 2 hold the story's real progress, so their refusal comes
  // from the variables.
  App::Game()->SaveToSlot(1, "Garbled", std::string(200, 'A'), progress, false);
  App::Game()->SaveToSlot(2, "No variables", encrypted("{oops"), progress, false);
  ReadOnTo("Two");

  Tap({"@Inspect"});
  for (const char* slot : {"@Slot0", "@Slot1", "@Slot2"}) {
    Tap({"Load slot", slot, "Load"});
    EXPECT_TRUE(IsVisible("Save appears to be corrupted.")) << slot;
    Tap({"OK"});
  }
  Tap({"@Inspector/Dismiss"});
  EXPECT_EQ(ShownLine(), "Two");
  EXPECT_EQ(App::GetNarrativeVars()->ToJSONString(), stored);
}

TEST_F(StoryDebugTest, TheEditorSetsEachKindOfVariable) {
  // Each case gives the type, the value offered and the value expected afterwards. The order
  // matters: "many" is not taken for type 0, so the last case expects "plain", left by the case
  // before it.
  const std::tuple<int, const char*, const char*> cases[] = {{0, "2.5", "2.5"},     {7, "007", "007"},
                                                             {2, "true", "False"},  {3, "$episode", "2"},
                                                             {3, "plain", "plain"}, {0, "many", "plain"}};
  Player().alreadyDownloaded = true;
  for (const auto& [type, offered, expected] : cases) {
    Player().downloadedDebugVarInfo = fmt::format(
        R"({{"episodes": [{{"episode": "x"}},
            {{"episode": "2", "variables": [{{"name": "$v", "type": {}, "values": ["{}"]}}]}}]}})",
        type, offered);
    Player().DebugVarChange();
    Tap({"Apply"});
    EXPECT_EQ(Player().varsRAM->GetValue("$v").AsString(), expected) << offered;
    if (IsVisible("OK")) Tap({"OK"});
  }
  EXPECT_TRUE(IsVisible("Save error"));
}

TEST_F(StoryDebugTest, ReplayingTakesAnOpenMapAway) {
  Open("Amy: One\n@openVilla day\n@choice Map\n- Garden:theo\n- Stay here");
  reader.Read();
  ASSERT_TRUE(OpenVillaManager::Find());
  Tap({"@Inspect", "Reset and replay", "OK"});
  EXPECT_FALSE(OpenVillaManager::Find());
  EXPECT_EQ(ShownLine(), "One");
}

TEST_F(StoryDebugTest, AutoContinueReadsOnAndStopsAtAChoice) {
  Open("Amy: One\nAmy: Two\nAmy: Three\n@choice Way\n- Left\n- Right\nAmy: Four\nAmy: Five");
  Tap({"@AutoClick"});
  ASSERT_EQ(ShownLine(), "One") << "a line that already waits needs its tap";
  Player().OnClickContinue();
  ASSERT_TRUE(game.WaitUntil([] { return IsVisible("Left"); }));
  game.Wait(3s);
  // The choice still waits after three seconds. Auto-continue goes off before it is answered, so
  // the story rests on Four and does not run on to Five.
  Tap({"@AutoClick", "Left"});
  game.Wait(3s);
  EXPECT_EQ(ShownLine(), "Four");
}

TEST_F(StoryDebugTest, ATakenSlotIsOverwrittenOnlyOnceThatIsConfirmed) {
  App::Game()->SaveToSlot(0, "Old", "vars", "progress", false);
  Tap({"@Inspect", "Save slot", "@Slot0", "Cancel"});
  EXPECT_EQ(App::Game()->SaveProgressGet("0"), "progress");
  // Cancel leaves the slot list open, so this goes straight to the slot.
  Tap({"@Slot0", "Save"});
  game.Type("New");
  Tap({"@PopupObjectName/Done"});
  EXPECT_EQ(App::Game()->SaveNameGet("0"), "New");
  EXPECT_NE(App::Game()->SaveProgressGet("0"), "progress");
}

TEST_F(StoryDebugTest, FastModeEndsWithTheScene) {
  Tap({"@FastMode"});
  EXPECT_EQ(Time::Scale(), 20);
  Scenes::LoadNow("UiKit");
  EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(StoryDebugTest, TheMenuOpensOnTheCurrentBookAndClosesOnTheRunningOne) {
  // The current book is changed while the story of kBook runs: the menu shows the new one, and
  // closing it makes the running book current again.
  App::SetBook("sunmere_4");
  PopupDebugNavigation::Show();
  game.Wait(1s);
  EXPECT_TRUE(IsVisible("sunmere_4"));
  Tap({"@PopupDebugNavigation/Close"});
  EXPECT_EQ(App::Book(), kBook);
}

}  // namespace
}  // namespace tidemates
