/*
 * Checks the ordinals in the episode reward popup, and that gems come from claiming and not from
 * closing.
 */
#include "economy/rewards/popup_episode_rewards.h"

#include "support/app_fixture.h"

namespace tidemates {
namespace {

TEST(PopupEpisodeRewardsTest, SpellsOrdinals) {
  // std::stoi reads just the leading digits, so each text is both input and expected result; 11,
  // 13 and 111 guard the "th" exceptions.
  for (const std::string ordinal : {"0", "1st", "3rd", "4th", "10th", "11th", "13th", "22nd", "101st", "111th"}) {
    EXPECT_EQ(PopupEpisodeRewards::GetOrdinal(std::stoi(ordinal)), ordinal);
  }
}

TEST_F(AppTest, EpisodeRewardsPayOnceAfterTheRevealAndNotOnClosing) {
  App::Game()->SetGems(0);
  int closed = 0;
  PopupEpisodeRewards::Show(1, [&] { ++closed; });
  game.Wait(1s);
  EXPECT_TRUE(IsVisible("1 Gem"));
  game.Tap("@Close");
  game.Wait(1s);

  PopupEpisodeRewards::Show(5, [&] { ++closed; });
  game.Wait(1s);
  game.Tap("@Claim");
  // Still zero, which proves two things: closing the first popup paid nothing, and claiming pays
  // only after the reveal. The back key pressed next must neither lose nor double the 5 gems.
  EXPECT_EQ(App::Game()->Gems(), 0);
  game.PressKey(Key::Back);
  game.Wait(10s);
  EXPECT_EQ(App::Game()->Gems(), 5);
  EXPECT_EQ(closed, 2);
}

}  // namespace
}  // namespace tidemates
