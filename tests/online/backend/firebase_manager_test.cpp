/*
 * Plays the game's launch against a backend and looks at both ends: Cloud reads what was stored,
 * while callbacks, Config and the log tell what the game made of it. Requests complete as game
 * time passes, so a test issues them, waits and then compares. Whatever must affect the start-up,
 * such as a failing sign-in, has to be in place before Launch.
 */
#include "online/backend/firebase_manager.h"

#include "core/config/config.h"
#include "economy/store/iap.h"
#include "online/inbox/messenger.h"
#include "online/liveops/live_ops_campaign_service.h"
#include "support/online_fixture.h"

namespace tidemates {
namespace {

using BackendTest = OnlineTest;

TEST_F(BackendTest, RequestsRunInOrderOfArrivalEvenFromACallback) {
  Launch();
  std::vector<Json> seen;
  const auto write = [](int value, std::function<void(bool)> then = {}) {
    FirebaseManager::SaveOp({.childs = {"n"}, .jsonData = value, .onSaveCompleted = std::move(then)});
  };
  // The callback queues 3 while 2 and the query are already waiting, so the order is 1, 2, query,
  // 3. The query reads 2 and the cloud ends at 3; had 3 jumped the queue, 2 would have been the
  // last write.
  write(1, [&](bool) { write(3); });
  write(2);
  FirebaseManager::QueryOp({FirebaseManager::PlayerId() + "/n", [&](const Json& n, bool) { seen.push_back(n); }});
  game.Wait(2s);
  EXPECT_EQ(seen, std::vector<Json>(1, 2));
  EXPECT_EQ(Cloud("$uid/n"), 3);
}

TEST_F(BackendTest, ASignOutDropsWaitingRequestsWithoutLeavingAnyoneWaiting) {
  Launch();
  bool called = false;
  FirebaseManager::QueryOp({});
  FirebaseManager::QueryOp({"", [&](const Json&, bool) { called = true; }});
  const Future<Json> status = FirebaseManager::FetchUserStatus();
  FirebaseManager::SignOutDeveloper();

  const Tracked listener;
  int refreshes = 0;
  // Subscribing after the sign-out limits the count to refreshes from here on. FetchInbox must
  // still announce one with nobody signed in, or a listener could wait for it forever.
  Messenger::On(MessengerMessageType::InboxRefreshed).Subscribe(&listener, [&](bool) { ++refreshes; });
  FirebaseManager::FetchInbox();
  game.Wait(2s);
  EXPECT_FALSE(called);
  EXPECT_TRUE(status.Failed());
  EXPECT_EQ(refreshes, 1);
}

TEST_F(BackendTest, WritingTheInboxKeepsAMessageSentSinceTheFetch) {
  Launch();
  // The message reaches the cloud after Launch, so a write that replaced the whole inbox with
  // App::GetInbox() would erase it.
  SetCloud("inbox/$uid/late", R"({"category": "xsolla"})");
  bool completed = false;
  FirebaseManager::SaveInboxToServer(App::GetInbox(), [&] { completed = true; });
  game.Wait(1s);
  EXPECT_TRUE(completed);
  EXPECT_EQ(Cloud("inbox/$uid/late/category"), "xsolla");
}

TEST_F(BackendTest, AFailedSignInStillEndsTheStartUp) {
  const Tracked listener;
  bool ended = false;
  FirebaseManager::OnInitialized.Subscribe(&listener, [&] { ended = true; });
  FailRequests("accounts:signUp");
  Launch();
  EXPECT_TRUE(ended);
  EXPECT_FALSE(FirebaseManager::IsRunningandConnected());
  EXPECT_FALSE(FirebaseManager::SaveCloud({{"/status/gems", "1"}}));
}

TEST_F(BackendTest, AReturnToTheGameFetchesOnceTheCacheHasExpired) {
  const auto set_lives_and_return = [&](int lives, Seconds away) {
    Admin({"parameter", "set", "config", fmt::format(R"({{"Lives": {{"maxLives": {}}}}})", lives)});
    game.Pause();
    game.GetClock().Advance(away);
    game.Resume();
    game.Wait(2s);
  };
  Launch();
  // One hour away is within the cache's life, so 7 is not picked up. Three more make four since
  // the launch, and that return fetches 8.
  set_lives_and_return(7, 1h);
  EXPECT_EQ(Config::TicketsMaxAmount(), 2);
  set_lives_and_return(8, 3h);
  EXPECT_EQ(Config::TicketsMaxAmount(), 8);
}

TEST_F(BackendTest, MalformedRecordsKeepNeitherALaterOneNorTheStoreFromTheGame) {
  for (const char* garbage : {"{oops", "[7]", "null"}) {
    SCOPED_TRACE(garbage);
    for (const char* name : {"config", "shop", "specialoffer", "seasonalgift", "initial_values", "closet", "banners",
                             "daily_prizes", "home_rewarded_ad", "scene_change_ad", "webshop", "ab_narrative",
                             "ab_s5_unlock_all_closet", "end_episode_ad", "spinner", "notifications"}) {
      Admin({"parameter", "set", name, garbage});
    }
    // Moving the clock past the cache's life makes Launch fetch the records just damaged instead
    // of going on with what an earlier pass cached.
    game.GetClock().Advance(4h);
    Launch();
    EXPECT_NE(Scenes::FindFirst<LiveOpsCampaignService>()->RemoteConfigJson, "");
    EXPECT_TRUE(App::IAP()->GetProduct("gems1"));
  }
}

TEST_F(BackendTest, NamesEachRecordThatIsEmptyOrOfTheWrongShape) {
  const std::tuple<const char*, const char*, const char*> kCases[] = {
      {"config", "", "--- KEY_CONFIG is empty, so its defaults stay"},
      {"shop", "[1, 2]", "--- KEY_SHOP is not a JSON object"},
      {"closet", "null", "--- KEY_CLOSET is not a JSON object"},
      {"live_ops_campaigns", R"({"a": 1})", "--- KEY_LIVE_OPS_CAMPAIGNS is not a JSON array"},
      {"banners", "{oops", "--- KEY_BANNERS is not JSON"},
      {"spinner", "", "--- KEY_SPINNER is empty, so its defaults stay"},
      {"prompt_next_season_bool", "[1, 2]", "--- KEY_PROMPT_NEXT_SEASON_BOOL is not a JSON boolean"},
  };
  for (const auto& [name, damaged, line] : kCases) Admin({"parameter", "set", name, damaged});
  Launch();
  for (const auto& [name, damaged, line] : kCases) EXPECT_TRUE(Logged(line)) << line;
  // This record was left alone. Cutting the text off after "is" catches a complaint in any of the
  // wordings above.
  EXPECT_FALSE(Logged("--- KEY_NOTIFICATIONS is"));
}

}  // namespace
}  // namespace tidemates
