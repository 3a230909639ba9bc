/*
 * Checks the counters of tickets and gems: how tickets come back with time, when countdowns give
 * way to a redraw, and how a balance is written. The tests set the game's state first and show the
 * counter afterwards, because showing it brings the tickets up to date. What it then displays is
 * read from the screen, next to the state itself.
 */
#include "core/app/app.h"
#include "core/config/config.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "core/time/server_time.h"
#include "economy/counters/gems_label.h"
#include "economy/counters/lives_mark.h"
#include "support/app_fixture.h"
#include "support/screen_reader.h"

namespace tidemates {
namespace {

using CountersTest = AppTest;

TEST_F(CountersTest, TicketsComeBackByWholePeriods) {
  // A period of 0 counts as the default.
  Config::UpdateConfigRemote(R"({"Lives": {"minutesToRecover": 0}})");
  // The default period is 120 minutes and tickets refill up to 2. After 130 minutes one is back
  // and 110 minutes remain of the next period; after 250 both are, and nothing is left to wait
  // for. An origin 30 minutes ahead gives no ticket and a wait of 30, and a holding of 5 is not
  // cut down to 2.
  const struct {
    int tickets, minutes_ago, expected, minutes_left;
  } cases[] = {{0, 250, 2, 0}, {0, 130, 1, 110}, {0, -30, 0, 30}, {5, 500, 5, 0}};
  for (const auto& [tickets, minutes_ago, expected, minutes_left] : cases) {
    SCOPED_TRACE(minutes_ago);
    App::Game()->SetTickets(tickets);
    App::Game()->SetTicketsOriginTS(ServerTime::CurrentServerTime() - minutes_ago * 60);
    const auto counter = ShowTemplate("counters/Tickets");
    EXPECT_EQ(App::Game()->Tickets(), expected);
    EXPECT_EQ(LivesMark::GetTimeLeftForLivesRefill(), minutes_left * 60);
    // 110 minutes read "01:50:00". Without a wait the text would be "00:00:00", which must not be
    // shown.
    EXPECT_EQ(IsVisible(fmt::format("{:02}:{:02}:00", minutes_left / 60, minutes_left % 60)), minutes_left > 0);
    // Removed at once, or its text could be found on the screen in the next case.
    DestroyImmediate(counter);
  }
}

TEST_F(CountersTest, TheCountdownsEndInARedraw) {
  App::Game()->SetTickets(1);
  // Two seconds short of the 7200 of a period, so the second ticket falls due during the wait,
  // while the counter is on screen.
  App::Game()->SetTicketsOriginTS(ServerTime::CurrentServerTime() - 7198);
  ShowTemplate("counters/Tickets");
  game.Wait(4s);
  EXPECT_EQ(App::Game()->Tickets(), 2);

  App::Game()->SetInfiniteTicketsTS(NetworkTime::NowTS() + 3);
  // Makes the counter redraw now, so that the mark is there before its 3 seconds are over.
  App::Game()->RefreshGems();
  EXPECT_TRUE(IsVisible("@Infinite"));
  game.Wait(5s);
  EXPECT_FALSE(IsVisible("@Infinite"));
  // The tickets are full again since the first half of the test, so no countdown takes the mark's
  // place.
  EXPECT_FALSE(IsVisible("@Timer"));
}

TEST_F(CountersTest, GemsCountToTheLatestBalanceAndShowItShortAboveFourDigits) {
  const auto counter = ShowTemplate("counters/Gems")->GetComponent<GemsLabel>();
  counter->OnGemsChange(500);
  game.Wait(0.3s);
  // Arrives while the label may still be counting to 500; the later balance has to win.
  counter->OnGemsChange(12'345);
  game.Wait(1s);
  EXPECT_TRUE(IsVisible("12.3K"));
  EXPECT_TRUE(Logged("Gems: 12345 (2345)"));
  // With the counter disabled, a change still reaches `Gems()`, but the text on the screen stays
  // as it was.
  counter->disableCounter = true;
  counter->OnGemsChange(7);
  game.Wait(1s);
  EXPECT_EQ(counter->Gems(), 7);
  EXPECT_TRUE(IsVisible("12.3K"));
}

// Never more than the player holds: the figures are cut, not rounded.
TEST(GemsLabelTest, ABalanceIsWholeUpToFourDigitsAndShortAbove) {
  // The pairs sit on both sides of each change of form. One decimal is shown below a hundred of a
  // unit and dropped if it is zero, so 10,000 is "10K" and 12,345 "12.3K", while 999,999 is
  // "999K". Cutting turns 99,999 into "99.9K" where rounding would give "100K". The last is the
  // largest 32-bit int.
  for (const auto& [balance, text] : std::initializer_list<std::pair<int, std::string_view>>{{0, "0"},
                                                                                             {9'999, "9999"},
                                                                                             {10'000, "10K"},
                                                                                             {12'345, "12.3K"},
                                                                                             {99'999, "99.9K"},
                                                                                             {100'000, "100K"},
                                                                                             {999'999, "999K"},
                                                                                             {1'000'000, "1M"},
                                                                                             {1'250'000, "1.2M"},
                                                                                             {123'456'789, "123M"},
                                                                                             {2'147'483'647, "2.1B"}}) {
    EXPECT_EQ(GemsLabel::BalanceText(balance), text) << balance;
  }
}

}  // namespace
}  // namespace tidemates
