/*
 * Plays short story scripts and checks how the entertainment meter shows points, slides, holds the
 * story for its hints and changes to its second eye. Affinity commands in a script change the
 * points, and advancing the reader runs them up to the next shown line. The tests then compare the
 * meter's stars with the points kept in the game's save. The last test covers the coin effect,
 * which needs no story.
 */
#include "economy/meter/entertainment_ui_handler.h"

#include "economy/meter/collecting_coin.h"
#include "engine/ui/image.h"
#include "integrations/analytics/analytics.h"
#include "story/stage/popup_out_fit_alert.h"
#include "support/analytics_events.h"
#include "support/story_fixture.h"

namespace tidemates {
namespace {

class MeterTest : public StoryTest {
 protected:
  MeterTest() { Analytics::Initialized(); }

  static EntertainmentUIHandler& Meter() { return *EntertainmentUIHandler::instance; }
  static Ref<SceneObject> Eye(std::string_view name) { return Meter().Object()->FindDescendant(name); }
  static int LitStars(std::string_view eye = "GoldEye") {
    // The seven stars are one image that is filled in part, so the fill is scaled by 7 and
    // rounded: 2/7 gives 2 in spite of float error.
    return static_cast<int>(std::lround(7 * Eye(eye)->Find("Stars")->GetComponent<Image>()->FillAmount()));
  }
  std::string NextLine() {
    reader.Next();
    return ShownLine();
  }
};

TEST_F(MeterTest, FillsByStagesAndAlwaysLetsTheStoryGoOn) {
  // A change of 0 still counts as one point, so the totals are 1, then 1 + 8 = 9, then 9 - 20 =
  // -11. The episode's points stop at 0, while the affinity of the book keeps the -11.
  Open("Start\n@affinity PLAYER 0\nOne\n@affinity PLAYER 8\nFull\n@affinity PLAYER -20\nEmpty");
  EXPECT_EQ(NextLine(), "One");
  EXPECT_EQ(LitStars(), 1);
  EXPECT_EQ(NextLine(), "Full");
  EXPECT_EQ(LitStars(), 7);
  EXPECT_EQ(AnalyticsEvents("entertainment_meter").at(1)["total_points"], "9");

  EXPECT_EQ(NextLine(), "Empty");
  EXPECT_EQ(LitStars(), 0);
  EXPECT_EQ(App::Game()->GetEntertainmentPointsForEpisode(kBook), 0);
  EXPECT_EQ(App::Game()->GetEpisodeAudienceAffinity(kBook, 2), 0);
  EXPECT_EQ(App::Game()->GetAudienceAffinity(kBook), -11);
}

TEST_F(MeterTest, SlidesOutFromWhereverItIsAndComesBack) {
  Open("One");
  game.Wait(5s);
  ASSERT_TRUE(IsVisible("@GoldEye"));
  const Vec2 home = Eye("GoldEye")->WorldPosition();
  Meter().SlideOut();
  // Two frames leave the meter partly out. Sliding in from there must cancel the first movement,
  // including its completion, and end exactly at home, without an offset.
  game.Step(2);
  Meter().SlideIn();
  game.Wait(1s);
  EXPECT_EQ(Eye("GoldEye")->WorldPosition(), home);
  EXPECT_FALSE(Logged("***SlideOutComplete"));

  Meter().SlideOut();
  game.Wait(1s);
  EXPECT_FALSE(IsVisible("@GoldEye"));
  EXPECT_TRUE(Logged("***SlideOutComplete"));
}

TEST_F(MeterTest, HoldsTheStoryUntilTheFirstPointsHintCloses) {
  Open("Start\n@affinity PLAYER 1\nOnwards", 1);
  reader.Next();
  // The long wait shows that the hint has no time limit: the story goes on when it is tapped away,
  // not before.
  game.Wait(10s);
  EXPECT_TRUE(IsVisible("First entertainment point gained!*"));
  EXPECT_FALSE(IsVisible("Onwards"));
  game.Tap("@Ok");
  EXPECT_TRUE(game.WaitUntil([] { return IsVisible("Onwards"); }));
}

TEST_F(MeterTest, AReplayDoesNotWaitForPointsThatTheSaveHasLost) {
  Open("Start\n@affinity PLAYER 1\n@choice Pick\n- One\n- Two\nAfter", 1);
  reader.Next();
  game.Tap("@Ok");
  reader.Choose(0);
  ASSERT_EQ(ShownLine(), "After");
  // The save now disagrees with the script, which has already given its point. A replay that
  // waited for the meter to reach that point would never end; instead it finishes and gives the
  // point again.
  App::Game()->SetEntertainmentPointsForEpisode(kBook, 0);

  Enter(1);
  EXPECT_FALSE(Player().IsReplaying());
  EXPECT_EQ(App::Game()->GetEntertainmentPointsForEpisode(kBook), 1);
}

TEST_F(MeterTest, TellsOfItsResetOnlyAtTheStartOfTheSecondEpisode) {
  Open("One\nTwo\nThree\nFour");
  Meter().ShowETResetStep();
  EXPECT_TRUE(game.WaitUntil([] { return IsVisible("The meter starts empty*"); }));
  game.Wait(1s);
  game.Tap("@Ok");
  game.Wait(1s);
  while (Player().GetCurrentStepCount() < 3) NextLine();
  Meter().ShowETResetStep();
  game.Wait(1s);
  EXPECT_FALSE(IsVisible("The meter starts empty*"));
}

TEST_F(MeterTest, GoesOnWithoutAnAlertToShowHintsIn) {
  Open("Start\n@affinity PLAYER 1\n@showPopup entertainment_missed\n@showPopup eviction\nOnwards", 1);
  // The alert is destroyed at once rather than at the end of the frame, so it is already gone when
  // the next line runs the commands that want to show hints in it.
  DestroyImmediate(PopupOutFitAlert::Instance->Object());
  EXPECT_EQ(NextLine(), "Onwards");
}

TEST_F(MeterTest, SwitchesToTheSecondEyeAtItsStepWithTheSameFill) {
  Open("@set $S01E02_REDEYE_STEP = 3\nOne\n@affinity PLAYER 2\nTwo\nThree\nFour");
  Meter().LoadVarsETData();
  // ShowRedEye may be called at any step. Before step 3, which the script's variable names, it
  // must change nothing; from there it hides the gold eye and carries over its two stars.
  while (Player().GetCurrentStepCount() < 3) {
    Meter().ShowRedEye();
    EXPECT_FALSE(Eye("RedEye")->ActiveInHierarchy());
    NextLine();
  }
  Meter().ShowRedEye();
  EXPECT_FALSE(Eye("GoldEye")->ActiveInHierarchy());
  EXPECT_EQ(LitStars("RedEye"), 2);
}

TEST_F(AppTest, CountsOnlyTheCoinsOfTheLatestEffect) {
  Show(R"(<Object>
            <Object name="Target" position="-200 300"/>
            <CollectingCoin name="Coins" coinTemplate="@meter/Coin" coinParent="." spawnLocation="." endPosition="Target"
                            coinAmount="10" duration="1"/>
          </Object>)");
  const auto coins = Get<CollectingCoin>("Coins");
  coins->CollectCoins();
  // At least one coin of the first effect has been counted when the second starts. The count must
  // begin again and end at 10, and the first effect's coins must not be left behind as children.
  ASSERT_TRUE(game.WaitUntil([&] { return coins->Coin() > 0; }));
  coins->CollectCoins();
  game.Wait(5s);
  EXPECT_EQ(coins->Coin(), 10);
  EXPECT_EQ(coins->Object()->ChildCount(), 0);
}

}  // namespace
}  // namespace tidemates
