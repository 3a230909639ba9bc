/*
 * Checks the daily prize calendar: when a day can be claimed, what it pays and how remote data
 * overrides it. The fixture saves a calendar to the player's file, loads it again and counts the
 * claims whose callback ran. Days pass by moving the game's virtual clock.
 */
#include "economy/daily/daily_prizes.h"

#include "core/state/player_file.h"
#include "core/time/server_time.h"
#include "economy/rewards/reward_claim.h"
#include "support/app_fixture.h"

namespace tidemates {
namespace {

class DailyPrizesTest : public AppTest {
 protected:
  static DailyPrizes& Daily() { return *App::DailyPrizes(); }

  static void LoadCalendar(std::string_view json) {
    PlayerFile::Write(DailyPrizes::DAILYPRIZE__ENCRYPTED_FILE, ParseJson(json));
    Daily().Load();
  }

  void Claim() {
    Daily().Claim([this] { ++finished; });
  }

  int finished = 0;
};

// The second claim of a day comes before the first has had time to finish, and must not run its
// callback as well. After the seventh claim the position is 7 % 7 = 0.
TEST_F(DailyPrizesTest, PaysOnceADayFromTheSecondDayAndStartsAgainAfterTheSeventh) {
  EXPECT_FALSE(Daily().CanBeClaimed());
  for (int day = 1; day <= 7; ++day) {
    game.GetClock().Advance(24h);
    ASSERT_TRUE(game.WaitUntil([] { return Daily().CanBeClaimed(); }));
    Claim();
    Claim();
    game.Wait(3s);
    EXPECT_EQ(finished, day);
    EXPECT_EQ(Daily().DaysClaimed(), day % 7);
    EXPECT_FALSE(Daily().CanBeClaimed());
  }
}

TEST_F(DailyPrizesTest, ADamagedPositionOrAnEmptyDayStillEndsTheClaim) {
  // Position 9 lies past the two days, so the claim falls back to the first. Its coins pay
  // nothing, so it ends at once without a reveal, and the next claim pays the second day's 4 gems.
  LoadCalendar(R"({"daysClaimed": 9, "days": [[{"key": "coins", "quantity": 5}], [{"key": "gems", "quantity": 4}]]})");
  App::Game()->SetGems(0);
  Claim();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(RewardClaim::Showed());
  EXPECT_FALSE(Daily().CanBeClaimed());

  Daily().DebugReset();
  Claim();
  game.Wait(3s);
  EXPECT_EQ(App::Game()->Gems(), 4);
  EXPECT_EQ(Daily().DaysClaimed(), 0);
}

TEST_F(DailyPrizesTest, ADeviceDateInThePastDoesNotRepeatThePrize) {
  ASSERT_TRUE(game.WaitUntil(ServerTime::IsValid));
  const auto wrong = std::make_shared<VirtualClock>(HeadlessGame::kDefaultNow - 100h);
  wrong->Advance(game.GetClock().Uptime());
  SetDeviceClock(wrong);
  LoadCalendar(R"({"days": [[]]})");
  ASSERT_TRUE(Daily().CanBeClaimed());
  Claim();
  EXPECT_FALSE(Daily().CanBeClaimed());
}

TEST_F(DailyPrizesTest, ARevealThatIsDestroyedDoesNotBlockTheNextClaim) {
  Daily().DebugReset();
  Claim();
  Destroy(RewardClaim::Find()->Object());
  game.Step(2);
  Claim();
  game.Wait(3s);
  EXPECT_EQ(finished, 1);
}

TEST_F(DailyPrizesTest, TheOverrideReplacesDaysOrSwitchesThemOff) {
  LoadCalendar(R"({"days": [[{"key": "gems", "quantity": 1}], [{"key": "gems", "quantity": 2}]]})");
  const auto local = Daily().Prizes();
  // Null and the zero quantity are dropped, so the 9 lives become the first day and the second
  // keeps its local prize. The broken text after it changes nothing.
  Daily().LoadRemote(R"({"days": [null, [{"key": "gems", "quantity": 0}], [{"key": "lives", "quantity": 9}]]})");
  Daily().LoadRemote("{broken");
  EXPECT_EQ(Daily().Prizes(), (std::vector<DailyPrizes::Day>{{{GameItemType::lives, 9}}, local[1]}));

  Daily().LoadRemote(R"({"enabled": false})");
  EXPECT_FALSE(Daily().CanBeClaimed());
  Daily().LoadRemote(R"({"days": [[{"key": "coins", "quantity": 5}]]})");
  EXPECT_TRUE(Daily().CanBeClaimed());
  EXPECT_EQ(Daily().Prizes(), local);
}

}  // namespace
}  // namespace tidemates
