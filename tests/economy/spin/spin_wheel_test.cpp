/*
 * Tests the spin wheel from the choice of a profile to the payment of a prize. A profile list is
 * set on the backend before launch, IsAvailable then picks the profile that applies, and the popup
 * spins, stops on a segment and hands the prize to RewardClaim, which pays on a tap. Weights of
 * 100 and five zeros fix the outcome at one gem where a test needs a known prize.
 */
#include "economy/spin/spin_wheel.h"

#include <set>

#include "core/popups/popup_info.h"
#include "core/popups/popup_manager.h"
#include "economy/rewards/reward_claim.h"
#include "economy/spin/popup_spin_wheel.h"
#include "support/online_fixture.h"

namespace tidemates {
namespace {

class SpinWheelTest : public OnlineTest {
 protected:
  // The parameter has to be set before Launch, so that the launched app can fetch it.
  void LaunchWith(const std::string& profiles) {
    Admin({"parameter", "set", "spinner", R"({"profiles": )" + profiles + "}"});
    Launch();
    PopupManager::Initialize();
  }

  static bool Available() {
    bool autopopup = false;
    return SpinWheel::IsAvailable(autopopup);
  }

  // The segments are named after their prizes.
  static std::string SegmentUnderThePointer() {
    const auto segments = PopupManager::Instance()->FrontPopup()->Object()->FindDescendant("Face")->Children();
    // Takes a point 100 units up each segment's own axis into world space; the segment whose point
    // ends highest is the one turned to the top, where the pointer is.
    return std::ranges::max(segments, {}, [](const auto& segment) { return segment->ToWorld({0, 100}).y; })->Name();
  }
};

TEST(SpinWheelRoll, PicksTheFirstPrizeWhoseRunningSumReachesIt) {
  // The running sums are 10, 30, 60, 80, 90 and 95. A roll of 10 still meets the first, 11 needs
  // the second, and 96 exceeds them all and falls back to the first prize.
  constexpr std::array kWeights{10, 20, 30, 20, 10, 5};
  for (const auto& [roll, prize] : {std::pair{10, "1gem"}, {11, "2gems"}, {95, "5gems5tickets"}, {96, "1gem"}}) {
    EXPECT_EQ(SpinWheel::PrizeForRoll(kWeights, roll), prize) << roll;
  }
}

TEST_F(SpinWheelTest, SkipsFaultyProfilesAndKeepsTheChosenOneWhileItApplies) {
  // The first four are skipped: null, one that offers no spins, one with five weights, and one
  // whose weights add up to 99.
  LaunchWith(R"([null, {"probabilities": [100, 0, 0, 0, 0, 0]},
    {"spinswithads": 7, "probabilities": [100, 0, 0, 0, 0]}, {"spinswithads": 8, "probabilities": [99, 0, 0, 0, 0, 0]},
    {"condition": "{gems<10}", "spinswithads": 1, "probabilities": [100, 0, 0, 0, 0, 0]},
    {"spinswithads": 2, "probabilities": [100, 0, 0, 0, 0, 0]}])");
  // At 50 gems the condition fails and the last profile is chosen. Back at 0 the conditional one
  // would match again, but the chosen one still applies and is kept, so the spins stay at 2.
  for (const auto [gems, spins] : {std::pair{0, 1}, {50, 2}, {0, 2}}) {
    App::Game()->SetGems(gems);
    EXPECT_TRUE(Available());
    EXPECT_EQ(SpinWheel::GetSpinsWithAds(), spins);
  }
}

TEST_F(SpinWheelTest, StopsOnThePrizeThatItGrants) {
  LaunchWith(R"([{"freespin": true, "spinswithads": 99, "probabilities": [17, 17, 17, 17, 16, 16]}])");
  SetOutcome("ads.show", "watch");
  ASSERT_TRUE(Available());
  PopupSpinWheel::Show();
  std::set<std::string> seen;
  // Spins until each prize has come up. With a weight of 16 in 100, a given prize is missed 60
  // times running with a chance of about 0.00003, and the free spin plus 99 with ads outlast the
  // loop.
  for (int turn = 0; turn < 60 && seen.size() < SpinWheel::kPrizes.size(); ++turn) {
    int gems = App::Game()->Gems();
    int tickets = App::Game()->Tickets();
    game.Tap("@Spin");
    ASSERT_TRUE(game.WaitUntil(RewardClaim::Showed));
    // insert returns the element's place even when the name was seen before, so repeated prizes
    // are checked too.
    const std::string segment = *seen.insert(SegmentUnderThePointer()).first;
    for (const GameItem& item : SpinWheel::GetGameItems(segment)) {
      (item.type() == GameItemType::gems ? gems : tickets) += item.quantity;
    }
    game.Wait(1s);
    game.Tap("@Touch");
    game.Wait(1s);
    EXPECT_EQ(App::Game()->Gems(), gems) << segment;
    EXPECT_EQ(App::Game()->Tickets(), tickets) << segment;
  }
  EXPECT_EQ(seen.size(), SpinWheel::kPrizes.size());
}

TEST_F(SpinWheelTest, AnAdThatComesToNothingCostsNoTurn) {
  LaunchWith(R"([{"spinswithads": 1, "probabilities": [100, 0, 0, 0, 0, 0]}])");
  ASSERT_TRUE(Available());
  PopupSpinWheel::Show();
  for (const char* outcome : {"close_early", "display_failure"}) {
    SetOutcome("ads.show", outcome);
    game.Tap("@Spin");
    game.Wait(10s);
  }
  game.Tap("@PopupInfo/Ok");
  game.Tap("@PopupSpinWheel/Close");
  game.Wait(1s);
  EXPECT_FALSE(PopupManager::ShowingPopup());
  // Neither the ad closed early nor the one that failed to display may count against the single
  // spin with ads.
  EXPECT_EQ(App::Game()->AdSpinCurrent(), 0);
}

TEST_F(SpinWheelTest, WithNoAdReadyItSaysSoAndCanStillBeLeft) {
  LaunchWith(R"([{"spinswithads": 1, "probabilities": [100, 0, 0, 0, 0, 0]}])");
  ASSERT_TRUE(Available());
  PopupSpinWheel::Show();
  // Set only after the launch, so the first tap can still use an ad loaded earlier, which closes
  // early; by the second tap none is ready.
  SetOutcome("ads.load", "no_fill");
  SetOutcome("ads.show", "close_early");
  game.Tap("@Spin");
  game.Wait(10s);
  game.Tap("@Spin");
  game.Wait(1s);
  EXPECT_TRUE(IsVisible("No connection"));
  game.Tap("@PopupInfo/Ok");
  game.Tap("@PopupSpinWheel/Close");
  game.Wait(1s);
  EXPECT_FALSE(PopupManager::ShowingPopup());
}

TEST_F(SpinWheelTest, APopupThatComesUpWhileItTurnsCostsNoPrize) {
  LaunchWith(R"([{"freespin": true, "probabilities": [100, 0, 0, 0, 0, 0]}])");
  ASSERT_TRUE(Available());
  const int gems = App::Game()->Gems();
  PopupSpinWheel::Show();
  game.Tap("@Spin");
  game.Wait(0.5s);
  PopupInfo::ShowLiteral("News", "Something else");
  ASSERT_TRUE(game.WaitUntil(RewardClaim::Showed));
  game.Wait(1s);
  game.Tap("@Touch");
  game.Wait(2s);
  // The news popup came up half a second into the turn, yet the one gem is paid, and the news is
  // still there to be dismissed.
  EXPECT_EQ(App::Game()->Gems(), gems + 1);
  game.Tap("@PopupInfo/Ok");
  game.Wait(2s);
  EXPECT_FALSE(PopupManager::ShowingPopup());
}

// Paid at a later launch, the prize is named in words above its pictures.
TEST_F(SpinWheelTest, APrizeOwedFromAnEarlierSpinSaysWhatItHolds) {
  LaunchWith(R"([{"freespin": true, "probabilities": [100, 0, 0, 0, 0, 0]}])");
  for (const auto& [prize, words] : {std::pair{"5gems5tickets", "5 gems and 5 tickets"}, {"1gem", "1 gem"}}) {
    // Stands in for a spin that was cut off before it paid; PayOwedPrize needs only this name,
    // with no wheel opened.
    App::Game()->SetSpinPrizeOwed(prize);
    ASSERT_TRUE(PopupSpinWheel::PayOwedPrize());
    game.Wait(1s);
    EXPECT_TRUE(IsVisible(fmt::format("Your last spin was cut off. Here is its prize: {}!", words)));
    game.Tap("@Touch");
    game.Wait(2s);
  }
}

}  // namespace
}  // namespace tidemates
