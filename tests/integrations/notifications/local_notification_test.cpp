/*
 * Plays leaving and returning to the game on a clock that the test moves, and checks which
 * reminders get scheduled and how often a lapsed one is counted.
 */
#include "integrations/notifications/local_notification.h"

#include <gmock/gmock.h>

#include "engine/base/preferences.h"
#include "integrations/notifications/popup_test_notifications.h"
#include "support/online_fixture.h"

namespace tidemates {
namespace {

using testing::ElementsAre;

// The id "a" begins the id "ab", so their counts must be kept apart. "untimed" is not scheduled
// for want of a time, and "out_of_tickets" only after a ticket is taken away.
constexpr char kReminders[] = R"([
  {"id": "a", "title": "A", "text": "-", "time": 60, "limit": 1, "condition": "{gems>=1000}"},
  {"id": "ab", "title": "AB", "text": "-", "time": 3600, "limit": 2},
  {"id": "later", "title": "Later", "text": "-", "time": 900000, "limit": 1},
  {"id": "untimed", "title": "Untimed", "text": "-"},
  {"id": "out_of_tickets", "title": "Ticket", "text": "-"}
])";

class LocalNotificationTest : public OnlineTest {
 protected:
  LocalNotificationTest() {
    Admin({"parameter", "set", "notifications", kReminders});
    Launch();
  }

  // The titles of what leaving the game schedules.
  std::vector<std::string> LeaveFor(Seconds time) {
    ClearJournal();
    game.Pause();
    std::vector<std::string> titles;
    for (const Json& entry : Journalled("notifications.schedule")) titles.push_back(entry["title"]);
    // Moved between pause and resume, the clock makes this time pass outside the game.
    game.GetClock().Advance(time);
    game.Resume();
    game.Wait(2s);
    return titles;
  }
};

TEST_F(LocalNotificationTest, ALapseCountsOnceUntilTheLimitEndsTheReminder) {
  // 100 s is short of the 3600 s of "ab", so nothing is counted. Two absences of 3700 s then bring
  // its count to its limit of 2, which ends it; "later", at 900000 s, does not come due.
  EXPECT_THAT(LeaveFor(100s), ElementsAre("AB", "Later"));
  EXPECT_EQ(Prefs::GetInt("count_ab"), 0);
  EXPECT_EQ(Prefs::GetString(Constants::PREFS_LOCAL_NOTIFICATIONS), R"({"items":[]})");

  LeaveFor(3700s);
  LocalNotification::LoadRemote(kReminders);
  EXPECT_EQ(Prefs::GetInt("count_ab"), 1);
  EXPECT_EQ(Prefs::GetInt("count_a"), 0);

  LeaveFor(3700s);
  App::Game()->TicketsAdd(-1, "");
  EXPECT_THAT(LeaveFor(1s), ElementsAre("Later", "Ticket"));
  Game::SetNotifications(false);
  EXPECT_THAT(LeaveFor(1s), ElementsAre());
}

TEST_F(LocalNotificationTest, TheTestFormSendsEvenAfterADamagedListOfPendingIds) {
  Prefs::SetString(Constants::PREFS_LOCAL_NOTIFICATIONS, "{items");
  PopupTestNotifications::Show();
  game.Tap("@Heading");
  game.Type("Hello");
  game.Tap("@Delay");
  // A delay that is not a number reads as 0 once another field is tapped.
  game.Type("soon");
  game.Tap("@Body");
  EXPECT_TRUE(IsVisible("0"));
  game.Tap("Send");
  ASSERT_EQ(Journalled("notifications.schedule").size(), 1u);
  EXPECT_EQ(Journalled("notifications.schedule")[0]["title"], "Hello");
}

}  // namespace
}  // namespace tidemates
