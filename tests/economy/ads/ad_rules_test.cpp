/*
 * Checks when ads are offered, what the home's rewarded ad pays and how its daily count and
 * cooldown run. Each test feeds the rules a remote record as JSON, then sets saved times or
 * counters or moves the virtual clock, and reads the rule's answer or the screen. The fixture
 * launches the game first, since the rules read its state.
 */
#include <chrono>

#include "core/state/game.h"
#include "core/time/network_time.h"
#include "economy/ads/end_episode_ad.h"
#include "economy/ads/home_rewarded_ad.h"
#include "economy/ads/popup_watch_ad.h"
#include "economy/ads/scene_change_ad.h"
#include "economy/store/popup_store.h"
#include "engine/base/preferences.h"
#include "support/analytics_events.h"
#include "support/online_fixture.h"

namespace tidemates {
namespace {

class AdRulesTest : public OnlineTest {
 protected:
  AdRulesTest() { Launch(); }

  // The rules read these times as text, so a moment in the past is written as a decimal timestamp.
  static void SetSecondsAgo(std::string_view preference, int seconds) {
    Prefs::SetString(preference, std::to_string(NetworkTime::NowTS() - seconds));
  }

  // Needs the ad popup to be open already. The outcome is set before the tap that asks for the ad,
  // and the waits let the ad end and then the reward be collected. They take 7 seconds of game
  // time, which a running cooldown loses too.
  void WatchAndCollect() {
    SetOutcome("ads.show", "watch");
    game.Tap("@PopupWatchAd/Watch");
    game.Wait(2s);
    game.Tap("@Touch");
    game.Wait(5s);
  }
};

TEST_F(AdRulesTest, ASceneChangeAdWaitsForEveryRule) {
  // The first profile is for payers, so this player falls to the second: episode 1 is excluded and
  // scene 3 is the first allowed.
  SceneChangeAd::LoadRemote(R"({"profiles": [{"condition": "{payer}"},
      {"startScene": 3, "timeSinceLastAd": 300, "timeSinceGemSpent": 60, "excludeEpisode": [1]}]})");
  // A record without profiles leaves the earlier one in force, as the next expectation shows.
  SceneChangeAd::LoadRemote(R"({"enabled": false})");
  EXPECT_TRUE(SceneChangeAd::ShowAd(2, 3));
  EXPECT_FALSE(SceneChangeAd::ShowAd(2, 2));
  EXPECT_FALSE(SceneChangeAd::ShowAd(1, 3));

  for (const auto& [preference, interval] : {std::pair{"QOVA2_Last_Ad_Time", 300}, {"QOVA2_Last_Gem_Spent", 60}}) {
    // A time that can't be read holds the ad back. The limit itself is inclusive: 299 seconds
    // after the last ad is too early, 300 is enough. Each round ends with its preference
    // satisfied, so the next one tests its own rule alone.
    Prefs::SetString(preference, "soon");
    EXPECT_FALSE(SceneChangeAd::ShowAd(2, 3)) << preference;
    SetSecondsAgo(preference, interval - 1);
    EXPECT_FALSE(SceneChangeAd::ShowAd(2, 3)) << preference;
    SetSecondsAgo(preference, interval);
    EXPECT_TRUE(SceneChangeAd::ShowAd(2, 3)) << preference;
  }
}

TEST_F(AdRulesTest, TheEndOfEpisodeRecordSetsTheNumberOfAds) {
  EndEpisodeAd::LoadRemote(R"({"adNumber": 2})");
  // A value of the wrong type raises one alert and leaves the 2 standing, so a second ad is still
  // allowed after 1 and none after 2.
  EndEpisodeAd::LoadRemote(R"({"adNumber": "many"})");
  EXPECT_EQ(AnalyticsEvents("developer_alert").size(), 1);
  EXPECT_TRUE(EndEpisodeAd::ShowAnotherAd(1));
  EXPECT_FALSE(EndEpisodeAd::ShowAnotherAd(2));
  EndEpisodeAd::LoadRemote(R"({"adNumber": 0})");
  EXPECT_FALSE(EndEpisodeAd::IsEnabled());
}

TEST_F(AdRulesTest, TheDailyCapEndsARowAndLiftsTheNextDay) {
  // The gain of 7 shows that the second row pays, not the one with gems of 0 and -1. Its cap of 1
  // is used up by a single ad, which closes the popup.
  HomeRewardedAd::LoadRemote(R"({"profiles": [{"gems": [0, -1]}, {"gems": [7, 8], "maxPerDay": 1}]})");
  const int gems = App::Game()->Gems();
  PopupWatchAd::Show();
  WatchAndCollect();
  EXPECT_EQ(App::Game()->Gems(), gems + 7);
  EXPECT_FALSE(IsVisible("@PopupWatchAd"));
  EXPECT_FALSE(HomeRewardedAd::AdEnabled());

  game.GetClock().Advance(24h);
  // The clock's jump alone runs no frame; the wait lets the game notice the new day and clear the
  // counter.
  game.Wait(2s);
  EXPECT_TRUE(HomeRewardedAd::AdEnabled());
  EXPECT_EQ(App::Game()->Pref_AdCounter(), 0);
}

TEST_F(AdRulesTest, TheAdsOfTheDayAreCountedWithAndWithoutACap) {
  using namespace std::chrono;
  const sys_days now = floor<days>(NetworkTime::ToLocalTime(NetworkTime::NowDateTime()));
  // Days since the first of January, plus one, so that January 1 is day 1. The local date is used
  // because the saved day is compared with it.
  const int today = static_cast<int>((now - sys_days(year_month_day(now).year() / January / 1)).count()) + 1;
  // Stays within 1 to 366 and always differs from today: 40 gives 41, and 366 gives 1.
  const int another_day = today % 366 + 1;
  struct Case {
    int max_per_day;
    int saved_day;
    int counted;  // after one more ad, when an earlier launch saved 2
  };
  // With 2 ads saved, one more makes 3 on the same day, but 1 when the saved day is another. A cap
  // of 0 means no cap, and the count has to go on regardless.
  for (const Case& next : {Case{0, today, 3}, Case{0, another_day, 1}, Case{5, today, 3}, Case{5, another_day, 1}}) {
    HomeRewardedAd::CleanInstance();  // what the earlier launch held is gone
    HomeRewardedAd::LoadRemote(fmt::format(R"({{"profiles": [{{"gems": [5], "maxPerDay": {}}}]}})", next.max_per_day));
    App::Game()->SetPref_AdDayOfYear(next.saved_day);
    App::Game()->SetPref_AdCounter(2);
    PopupWatchAd::Show();
    WatchAndCollect();
    EXPECT_EQ(App::Game()->Pref_AdCounter(), next.counted) << next.max_per_day << " " << next.saved_day;
    EXPECT_EQ(App::Game()->Pref_AdDayOfYear(), today) << next.max_per_day << " " << next.saved_day;
  }
}

TEST_F(AdRulesTest, AFailedDisplayCanBeTriedAgain) {
  SetOutcome("ads.show", "display_failure");
  PopupWatchAd::Show();
  game.Tap("@PopupWatchAd/Watch");
  game.Tap("@PopupInfo/Ok");
  game.Wait(3s);
  // Sets the outcome to "watch" and taps the same popup again, with no second `Show`: the failure
  // must have left it usable.
  WatchAndCollect();
  EXPECT_TRUE(IsVisible("x10"));
}

TEST_F(AdRulesTest, TheStoreTileKeepsTheCooldownWithoutTheHomeButton) {
  HomeRewardedAd::LoadRemote(R"({"itemInShop": true, "profiles": [{"gems": [5], "cooldown": 30}]})");
  PopupStore::Show("narrative_gems");
  game.Tap("1 Ad(s) Left");
  WatchAndCollect();
  // Part of the 30 seconds has passed while the reward was collected, so the countdown stands in
  // the twenties; the star takes any last digit. A tap on it must not open the ad.
  game.Tap("00:00:2*");
  game.Wait(1s);
  EXPECT_FALSE(IsVisible("@PopupWatchAd"));
  game.Wait(30s);
  EXPECT_TRUE(IsVisible("1 Ad(s) Left"));
}

// A cooldown is held to its range before it is added to the time: one that would overflow, or none at all from a
// negative one, is the default half hour.
TEST_F(AdRulesTest, ACooldownOutOfItsRangeIsTheDefault) {
  // The cooldowns are kept as text to be put into the JSON unchanged. The two ends that are
  // accepted, 0 and a week of 604800 seconds, stand beside values that are refused.
  for (const auto& [cooldown, expected] : {std::pair<std::string_view, std::int64_t>{"9223372036854775807", 1800},
                                           {"100000000000", 1800},
                                           {"-60", 1800},
                                           {"0", 0},
                                           {"604800", 604800}}) {
    HomeRewardedAd::LoadRemote(
        fmt::format(R"({{"profiles": [{{"id": "p", "gems": [5], "cooldown": {}}}]}})", cooldown));
    EXPECT_EQ(HomeRewardedAd::GetCooldown(), expected) << cooldown;
    HomeRewardedAd::StartCooldown();
    // No game time passes after the start, so the whole cooldown is left.
    EXPECT_EQ(HomeRewardedAd::CooldownLeft(), expected) << cooldown;
  }
  EXPECT_TRUE(Logged("The home rewarded ad p's cooldown in seconds is -60, which is refused for 1800"));
}

}  // namespace
}  // namespace tidemates
