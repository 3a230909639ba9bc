#include "integrations/debug/debug_widgets.h"

#include "economy/ads/ads_manager.h"
#include "engine/scene/scenes.h"
#include "support/online_fixture.h"

namespace tidemates {
namespace {

using DebugWidgetsTest = OnlineTest;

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

  Scenes::FindFirst<DebugToolBar>()->OnStop();
  EXPECT_EQ(Time::Scale(), 0);
}

TEST_F(DebugWidgetsTest, ALevelButtonReportsOnlyItsLatestLevel) {
  Launch();
  Show(R"(<Image name="Level" size="200"><Button/><LevelButton myButton="." levelTx="Text"/>
            <Label name="Text" anchor="stretch"/></Image>)");
  std::vector<int> reported;
  for (const int level : {3, 4}) {
    Scenes::FindFirst<LevelButton>()->Configure(level, [&](int chosen) { reported.push_back(chosen); }, true);
  }
  game.Tap("Level 4");
  EXPECT_EQ(reported, std::vector{4});
}

}  // namespace
}  // namespace tidemates
