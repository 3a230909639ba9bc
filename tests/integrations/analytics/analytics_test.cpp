/*
 * Checks what reaches the analytics service: common parameters added to events, values turned into
 * forms it accepts, and the rules for when tutorial events go out. The tests call the senders, or
 * post a message to the broker, and then read the recorded events by name. Sending depends on the
 * order of calls, since nothing is delivered before Initialized, and on the landmark kept in the
 * saved game.
 */
#include "integrations/analytics/analytics.h"

#include <gmock/gmock.h>

#include <functional>

#include "core/app/player_prefs_ex.h"
#include "home/tutorial/ftue_steps.h"
#include "integrations/analytics/message_broker.h"
#include "support/analytics_events.h"
#include "support/app_fixture.h"

namespace tidemates {
namespace {

using testing::SizeIs;

class AnalyticsTest : public AppTest {
 protected:
  AnalyticsTest() {
    // Sent ahead of Initialized on purpose: the first test expects this event to be lost, not held
    // back for later.
    Analytics::Send_EpisodeExit();
    Analytics::Initialized();
  }
};

TEST_F(AnalyticsTest, EventsGetTheCommonParametersInFormsThatTheServiceTakes) {
  EXPECT_THAT(AnalyticsEvents("episode_exit"), SizeIs(0)) << "sent before there was a destination";

  App::Game()->SetGems(35);
  // Lets some playing time build up, so that playtime_seconds is at least 1.
  game.Wait(2s);
  // A parameter given by the caller wins over the common one of the same name, as "season" does
  // here. A boolean is sent as the text "True", and a list is left out.
  Analytics::ProcessEvent("sample", {{"season", "own"}, {"flag", true}, {"list", {1, 2}}},
                          Analytics::Target::Clevertap);
  const Json event = AnalyticsEvents("sample").at(0);
  EXPECT_EQ(event.at("season"), "own");
  EXPECT_EQ(event.at("flag"), "True");
  EXPECT_EQ(event.at("fb_pid"), "none");
  EXPECT_EQ(event.at("balance_gems"), 35);
  EXPECT_EQ(event.at("proxy_for_targets"), "Clevertap");
  EXPECT_GE(event.at("playtime_seconds"), 1);
  EXPECT_EQ(event.at("playtime_seconds"), Prefs::GetInt("playtimeSeconds"));
  EXPECT_FALSE(event.contains("list"));
}

TEST_F(AnalyticsTest, EachTutorialLandmarkIsSentOnceAndInOrder) {
  using enum FTUE_Steps;
  // The second INTRO repeats a landmark and step 9 comes after 15, so neither is sent and two
  // landmarks remain, 7 and 15.
  for (const FTUE_Steps step : {STEP_007_INTRO, STEP_007_INTRO, STEP_015_CHOOSE_ANSWER, STEP_009_CHANGE_SECTION}) {
    Analytics::Send_FTUE(step);
    Analytics::Send_FTUEEvent("dialogue_tapped");
  }
  // Landmarks wait until the game is saved, so none is reported that a lost save would make the
  // player pass again.
  EXPECT_THAT(AnalyticsEvents("ftue_landmark"), SizeIs(0)) << "reported before the saved game held them";
  App::Game()->Save();
  ASSERT_THAT(AnalyticsEvents("ftue_landmark"), SizeIs(2));
  EXPECT_EQ(AnalyticsEvents("ftue_landmark")[0].at("step_name"), "INTRO");
  EXPECT_EQ(App::Game()->FTUE_Landmark(), 15);
  // Only two of the four taps pass, which fits the limit of 15 that the next test checks for
  // lines.
  EXPECT_THAT(AnalyticsEvents("dialogue_tapped"), SizeIs(2));
}

TEST_F(AnalyticsTest, TheTutorialsLinesAndChoicesAreFollowedOnlyUntilItsAnswers) {
  struct Case {
    int landmark;
    bool line_sent, choice_sent;
  };
  // Lines stop at landmark 15, while choices go on through 20 and stop at 21.
  for (const Case& at : {Case{14, true, true}, Case{15, false, true}, Case{20, false, true}, Case{21, false, false}}) {
    App::Game()->SetFTUE_Landmark(at.landmark);
    // Events pile up over the cases, so each case compares with the count from just before its own
    // calls.
    const std::size_t lines = AnalyticsEvents("dialogue_shown").size();
    const std::size_t choices = AnalyticsEvents("choice_shown").size();
    Analytics::Send_FTUEEvent_DialogueShown("Hello");
    Analytics::Send_FTUEEvent_ChoiceShown("cake", 1, false);
    EXPECT_EQ(AnalyticsEvents("dialogue_shown").size(), lines + (at.line_sent ? 1 : 0)) << at.landmark;
    EXPECT_EQ(AnalyticsEvents("choice_shown").size(), choices + (at.choice_sent ? 1 : 0)) << at.landmark;
  }
}

TEST_F(AnalyticsTest, SendersCleanWhatTheyAreGiven) {
  Analytics::Send_FTUEEvent_DialogueShown("Oh, café-time! It's ten past 9 already");
  // The comma, the accented letter, the exclamation mark and the apostrophe vanish, the hyphen
  // stays, and the text is shortened, here by its last word.
  EXPECT_EQ(AnalyticsEvents("dialogue_shown").at(0).at("dialogue"), "Oh caf-time Its ten past 9");

  Kestrelle::Comms::MessageBroker::SendMessage(
      Kestrelle::Comms::MSG_AnalyticsSelectChoice("Select_Choice", "Node", 1, "cake", 2, "1,2", "", 10));
  // Posting the message is enough to produce the event. The empty variant is reported as "base".
  EXPECT_EQ(AnalyticsEvents("selectChoice").at(0).at("variant"), "base");

  // With a purchase on record, the first spend sends the extra event and the second does not.
  // Spaces are removed from the item's name.
  PlayerPrefsEx::Set("QOVA2_IAP_Purchased", true);
  Analytics::Send_VirtualCurrencySpend("GEM", "red hat", 5);
  Analytics::Send_VirtualCurrencySpend("GEM", "blue hat", 5);
  ASSERT_THAT(AnalyticsEvents("first_spend_after_purchase"), SizeIs(1));
  EXPECT_EQ(AnalyticsEvents("first_spend_after_purchase")[0].at("item_name"), "redhat");
}

TEST_F(AnalyticsTest, OfferedSendersNameTheirEventAndParameters) {
  struct Case {
    std::function<void()> send;
    std::string event;
    Json parameters;
  };
  const std::vector<Case> cases = {
      {[] { Analytics::Send_PushNotificationStatus(false); },
       "notification_status",
       {{"notifications_enabled", "False"}}},
      {[] { Analytics::SendWinningPosition("2", "s1"); },
       "winning_Position",
       {{"winning_Position", "2"}, {"season", "s1"}}},
      {[] { Analytics::SendIapInitiated("gems_s"); }, "iap_Initiated", {{"product_identifier", "gems_s"}}},
      {[] { Analytics::SendIapComplted("gems_m"); }, "iap_Completed", {{"product_identifier", "gems_m"}}},
      {[] { Analytics::SendIapCancelled("gems_l"); }, "iap_Cancelled", {{"product_identifier", "gems_l"}}},
      {[] { Analytics::Send_DownloadShown(); }, "download_shown", Json::object()},
      {[] { Analytics::Send_DownloadAccepted(); }, "download_accepted", Json::object()},
      {[] { Analytics::Send_SelectChoice("Node", 3, "cake", 1, "", 10); },
       "selectChoice",
       {{"title", "Node"}, {"group", 3}, {"optionGroup", "cake"}, {"choice", 1}, {"variant", "base"}, {"gems", 10}}},
  };
  for (const Case& c : cases) {
    c.send();
    const std::vector<Json> sent = AnalyticsEvents(c.event);
    // Exactly one event under the exact name, whose mixed capitals are part of it.
    ASSERT_THAT(sent, SizeIs(1)) << c.event;
    for (const auto& [key, value] : c.parameters.items())
      EXPECT_EQ(sent[0].value(key, Json()), value) << c.event << " " << key;
  }
  // This sender is given no list of shown choices, so the parameter must be absent and not empty.
  EXPECT_FALSE(AnalyticsEvents("selectChoice")[0].contains("shownChoices"));

  Analytics::Send_TestFirebaseEvent();
  ASSERT_THAT(AnalyticsEvents("test_firebase_event"), SizeIs(1));
  EXPECT_FALSE(AnalyticsEvents("test_firebase_event")[0].contains("proxy_for_targets")) << "meant for one service only";
}

TEST(AnalyticsNames, AcceptOnlyWhatTheServiceTakes) {
  // The last name has 40 characters, the longest allowed. The one at the end of the next list has
  // 41.
  for (const char* name : {"a", "episode_exit", "Z9_", "a234567890123456789012345678901234567890"}) {
    EXPECT_TRUE(Analytics::ValidateParameterName(name)) << name;
  }
  // A name must begin with an ASCII letter, go on with letters, digits or underscores, and avoid
  // the reserved prefixes firebase_, google_ and ga_.
  for (const char* name : {"", "9lives", "_hidden", "with space", "caf\xc3\xa9", "firebase_x", "google_y", "ga_z",
                           "a2345678901234567890123456789012345678901"}) {
    EXPECT_FALSE(Analytics::ValidateParameterName(name)) << name;
  }
}

}  // namespace
}  // namespace tidemates
