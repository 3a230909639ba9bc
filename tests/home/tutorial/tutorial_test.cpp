/*
 * Covers three parts of the tutorial: numbered tips that are remembered in the preferences, steps
 * that pass control to one another on hub events, and the dimming behind a step. The scenes are
 * small layouts built in the test, with the parts joined by name.
 */
#include "core/app/app.h"
#include "core/state/game.h"
#include "engine/base/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "home/tutorial/ftue.h"
#include "home/tutorial/ftue_runner.h"
#include "home/tutorial/popup_ftue.h"
#include "support/app_fixture.h"
#include "support/screen_reader.h"

namespace tidemates {
namespace {

using TutorialTest = AppTest;

TEST_F(TutorialTest, TipsShowOnceAndInOrder) {
  Prefs::SetInt(FTUE::FTUEPPrefs, 1);
  FTUE::ClearSteps();
  // The preference holds the last tip seen, and only the one after it is due: at 1, tip 1 is over
  // and tip 3 comes too early.
  EXPECT_FALSE(FTUE::CheckFTUE(1));
  EXPECT_FALSE(FTUE::CheckFTUE(3));
  ASSERT_TRUE(FTUE::CheckFTUE(2));

  int seen_by_callback = 0;
  PopupFTUE::Show(2, [&] { seen_by_callback = Prefs::GetInt(FTUE::FTUEPPrefs); });
  game.Tap("Got it");
  // The callback runs before the new number is stored, so it still reads 1.
  EXPECT_EQ(seen_by_callback, 1);
  EXPECT_EQ(Prefs::GetInt(FTUE::FTUEPPrefs), 2);

  Prefs::SetInt(FTUE::FTUEPPrefs, 4);
  // After tip 4 nothing more is due, even though 5 is next in line.
  EXPECT_FALSE(FTUE::CheckFTUE(5));
}

TEST_F(TutorialTest, StepsHandOverOnTheHubsEvents) {
  Show(R"(<Object>
    <Image name="Day"/><Image name="Ring"/><Image name="Hint"/>
    <FTUE_HUBSelect name="Select" dayButton="Day" highlight="Ring" tip="Hint" nextStep="Restart"/>
    <FTUE_HUBRestart name="Restart" resetTip1="One" resetTip2="Two" active="false">
      <Use template="home/Tip" name="One"/><Use template="home/Tip" name="Two"/>
    </FTUE_HUBRestart>
  </Object>)");
  const auto select = Get<FTUE_HUBSelect>("Select");
  const auto restart = Get<FTUE_HUBRestart>("Restart");
  EXPECT_EQ(Get<Canvas>("Day")->GetSorting(), (Sorting{SortingLayer::Modal, 200}));
  // The second step is inactive and must refuse events until the first has handed over.
  EXPECT_FALSE(restart->OnEvent("HUB", "close"));
  EXPECT_TRUE(select->OnEvent("HUB", "open"));
  // The extra canvas that lifted the button is gone only after the next step of the game.
  game.Step();
  EXPECT_FALSE(Get<Canvas>("Day"));

  EXPECT_TRUE(restart->OnEvent("HUB", "close"));
  restart->OnPanelClick();
  game.Wait(1s);
  EXPECT_TRUE(restart->isCompleted());
  EXPECT_EQ(App::Game()->FTUE_Restart(), 1);
}

TEST_F(TutorialTest, AStepDimsTheScreenBehindItAndClearsIt) {
  Show(R"(<Object><Image name="Shade" anchor="stretch"/><FTUE_Runner name="Step" background="Shade"/>
    <FTUE_Runner name="Bare"/></Object>)");
  const auto step = Get<FTUE_Runner>("Step");
  const auto shade = Get<Image>("Shade");
  // Starts disabled, so the fade has to enable the image as well as raise its alpha towards 0.75.
  shade->SetEnabled(false);
  step->FadeInBackground();
  game.Wait(0.25s);
  EXPECT_TRUE(shade->Enabled());
  EXPECT_GT(shade->Alpha(), 0.1f);
  EXPECT_LT(shade->Alpha(), 0.65f);
  game.Wait(0.5s);
  EXPECT_FLOAT_EQ(shade->Alpha(), 0.75f);
  step->DisableBackground();
  EXPECT_EQ(shade->Alpha(), 0);

  const auto bare = Get<FTUE_Runner>("Bare");
  // A step without a background must accept both calls and do nothing.
  bare->FadeInBackground();
  bare->DisableBackground();
  game.Wait(1s);
}

}  // namespace
}  // namespace tidemates
