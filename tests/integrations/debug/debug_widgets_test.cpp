/*
 * Puts the debug widgets on screen in a launched game and works them by taps and direct calls.
 * What they did is read back from the screen, the journal, the log, the cloud and the global time
 * scale.
 */
#include "integrations/debug/debug_widgets.h"

#include "core/screens/transition_fx.h"
#include "economy/ads/ads_manager.h"
#include "engine/base/strings.h"
#include "engine/scene/scenes.h"
#include "integrations/debug/popup_debug_navigation.h"
#include "integrations/debug/searchable_log.h"
#include "online/backend/firebase_manager.h"
#include "story/player/narrative_canvas.h"
#include "support/books.h"
#include "support/online_fixture.h"
#include "support/trial_story.h"

namespace tidemates {
namespace {

using DebugWidgetsTest = OnlineTest;

// The same dock is shown with debug mode off and on: the first test finds none of its tools, the
// second works them.
constexpr char kDock[] = R"(<Use template="debug/Dock" name="Dock"/>)";

TEST_F(DebugWidgetsTest, NoToolShowsOutsideDebugMode) {
  Launch();
  Show(kDock);
  Show(R"(<Image size="100"><Button/><DebugLibrary/></Image>)");
  game.Wait(1s);
  EXPECT_FALSE(Scenes::FindFirst<DebugNavigation>());
  EXPECT_FALSE(Scenes::FindFirst<DebugLibrary>());
  EXPECT_FALSE(Scenes::FindFirst<SkipAdsToggleButton>());
  EXPECT_FALSE(Scenes::FindFirst<DebugToolBar>());
}

TEST_F(DebugWidgetsTest, TheDockSkipsAdsAndSetsTheSpeedOfTime) {
  Launch();
  App::SetDebugMode(true);
  Show(kDock);
  game.Tap("@Dock/Handle");
  game.Tap("SHOW ADS");
  game.Step(2);
  EXPECT_TRUE(App::Ads()->SkipAds());
  EXPECT_TRUE(IsVisible("SKIP ADS"));

  // Stopping time sets a global scale of 0, which further steps do not undo. What follows shows
  // two things that do: a starting transition, and the navigation being switched off.
  Scenes::FindFirst<DebugToolBar>()->OnStop();
  game.Step(2);
  EXPECT_EQ(Time::Scale(), 0);

  TransitionFX::Start(0);
  game.Step(2);
  EXPECT_EQ(Time::Scale(), 1) << "a cover would stay for ever";

  Scenes::FindFirst<DebugToolBar>()->OnStop();
  Scenes::FindFirst<DebugNavigation>()->Object()->SetActive(false);
  EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(DebugWidgetsTest, ALevelButtonReportsOnlyItsLatestLevel) {
  Launch();
  Show(R"(<Image name="Level" size="200"><Button/><LevelButton myButton="." levelTx="Text"/>
            <Label name="Text" anchor="stretch"/></Image>)");
  std::vector<int> reported;
  for (const int level : {3, 4}) {
    // Configuring the button again replaces both the level and the callback, so one tap reports 4
    // alone and not 3 and 4.
    Scenes::FindFirst<LevelButton>()->Configure(level, [&](int chosen) { reported.push_back(chosen); }, true);
  }
  game.Tap("Level 4");
  EXPECT_EQ(reported, std::vector{4});
}

TEST_F(DebugWidgetsTest, TheMenusAdButtonsReachTheAdService) {
  SetOutcome("ads.show", "watch");
  Launch();
  test::MountBook();
  PopupDebugNavigation::Show();
  game.Tap("@Ads/Interstitial");
  game.Wait(10s);
  ASSERT_EQ(Journalled("ads.show").size(), 1);
  EXPECT_TRUE(Contains(ToLower(Journalled("ads.show")[0].dump()), "interstitial"));
  game.Tap("@Ads/Mediation");
  EXPECT_EQ(Journalled("ads.show_debugger").size(), 1);
}

TEST_F(DebugWidgetsTest, AProgressFileIsUploadedUnderThePlayersNode) {
  Launch();
  App::Game()->CheckForInitialValues();
  test::UseBook("highward_1");
  test::ReplaceEpisode(2, "@scene DAYWEAR hall_day\nOne");
  test::OpenEpisode(2);
  game.Wait(3s);
  const auto story = NarrativeCanvas::GetInstance();
  story->DebugUploadTempgame();
  game.Wait(1s);
  // Without a progress file the upload ends in a message, which is closed before the second
  // attempt.
  EXPECT_TRUE(IsVisible("Not found DebugProgress.json"));
  game.Tap("@PopupInfo/Ok");

  // DebugProgressName(true) names the file in the Data folder, and DebugProgressName(false) the
  // key under the player's debug node.
  ASSERT_TRUE(App::SaveText(story->DebugProgressName(true), {"Data"}, "three steps"));
  story->DebugUploadTempgame();
  game.Wait(2s);
  EXPECT_TRUE(IsVisible("Uploaded to Firebase"));
  EXPECT_EQ(Cloud("$uid/debug/" + story->DebugProgressName(false)), "three steps");
}

TEST_F(DebugWidgetsTest, ThePlayersIdShowsInALabelAndASearchableLineInTheLog) {
  Launch();
  Show(R"(<Label size="700 80"><IdLabel/></Label>)");
  ASSERT_NE(FirebaseManager::PlayerId(), "");
  EXPECT_TRUE(IsVisible(FirebaseManager::PlayerId()));
  // The braces check that the text is logged as it stands and not taken for a format string.
  SearchableLog::Log("{braces} stay");
  EXPECT_TRUE(Logged("[FIND ME] {braces} stay"));
}

}  // namespace
}  // namespace tidemates
