/*
 * Feeds campaign configurations to LiveOpsCampaignService and checks which campaigns it runs or
 * refuses, then exercises the event collections of FirebaseManager and the reading of a user
 * document. The campaign tests pass JSON straight to ParseRemoteConfig and read the outcome from
 * signals, from the active campaign or from the log. The online tests need Launch before they use
 * these services, and they let game time pass with Wait so that timed changes and spawned routines
 * can take effect.
 */
#include "core/app/signals.h"
#include "engine/async/routines.h"
#include "online/backend/firebase_manager.h"
#include "online/liveops/event_collection.h"
#include "online/liveops/live_ops_campaign_service.h"
#include "online/liveops/user_model.h"
#include "support/online_fixture.h"

namespace tidemates {
namespace {

TEST_F(OnlineTest, ACampaignRunsInsideItsWindowAndSurvivesABadRecord) {
  // The server's clock moves only with each fetch; without it the device's counts.
  FailRequests("/mm");
  Launch();
  std::vector<std::string> signals;
  const Tracked listener;
  App::signals.On<LiveOpsCampaignStarted>().Subscribe(&listener,
                                                      [&](auto& it) { signals.push_back("+" + it.campaign->id); });
  App::signals.On<LiveOpsCampaignStopped>().Subscribe(&listener,
                                                      [&](auto& it) { signals.push_back("-" + it.campaign->id); });
  const std::int64_t now = EpochTimestamp::GetCurrentEpochTime();
  // The window is given in seconds from now, so -1 has already begun. The key "ID" is read like
  // the "id" that the other tests send.
  const auto campaign = [&](const char* id, int from, int to) {
    return Json{{"ID", id},
                {"type", "competition"},
                {"start_time", {{"epoch", now + from}}},
                {"end_time", {{"epoch", now + to}}}};
  };
  const auto running = [] {
    const auto found = LiveOpsCampaignService::Service()->LookupActiveCampaignByType("competition");
    return found ? found->id : "none";
  };

  const auto service = LiveOpsCampaignService::Service();
  // " " and "early" start at once, "late" after 2 seconds though it is listed first. After 4
  // seconds all three windows are open; after 8 the one of "early", which ends at 6, has closed.
  ASSERT_TRUE(service->ParseRemoteConfig(
      DumpJson({campaign("late", 2, 900), campaign(" ", -1, 900), campaign("early", -1, 6)})));
  game.Wait(4s);
  // Cut-off JSON, a null and a record with a number for its goals are each turned down whole, and
  // the campaigns already running go on.
  for (const char* bad : {"[{", "null", R"([{"goals": 3}])"}) EXPECT_FALSE(service->ParseRemoteConfig(bad)) << bad;
  EXPECT_EQ(running(), "early");
  game.Wait(4s);
  EXPECT_EQ(signals, (std::vector<std::string>{"+ ", "+early", "+late", "-early"}));

  // No configuration is parsed again here, so "late" has to come from what was kept before the
  // restart.
  RestartApp();
  game.Step(2);
  EXPECT_EQ(running(), "late");
}

TEST_F(OnlineTest, ACampaignWhoseTierRewardsOutOfRangeIsRefused) {
  Launch();
  // The amount is 64 bits wide so that 1'000'000'000'000 reaches the parser uncut.
  const auto campaign = [](const char* id, std::int64_t amount) {
    const Json tier = {{"threshold", 3}, {"rewards", {{{"currency", "TOKENS"}, {"amount", amount}}}}};
    return Json{{"id", id}, {"type", "competition"}, {"goals", {{{"currency", "EPISODES"}, {"tiers", {tier}}}}}};
  };
  // Parsing succeeds although two of the three are refused: a reward out of range costs only its
  // own campaign.
  ASSERT_TRUE(LiveOpsCampaignService::Service()->ParseRemoteConfig(
      DumpJson({campaign("fair", 3), campaign("greedy", 1'000'000'000'000), campaign("negative", -5)})));
  EXPECT_TRUE(Logged("The campaign greedy is refused: a tier of EPISODES grants 1000000000000 TOKENS"));
  EXPECT_TRUE(Logged("The campaign negative is refused"));
  EXPECT_FALSE(Logged("The campaign fair"));
}

// A tier is bounded as a whole, and one step of progress reaches one tier at most.
TEST_F(OnlineTest, ACampaignWhoseTiersDoNotRiseOrPassTheBoundOfAGrantIsRefused) {
  Launch();
  const auto tier = [](int threshold, std::vector<std::int64_t> amounts) {
    Json rewards = Json::array();
    for (const std::int64_t amount : amounts) rewards.push_back({{"currency", "TOKENS"}, {"amount", amount}});
    return Json{{"threshold", threshold}, {"rewards", rewards}};
  };
  // "rising" sits exactly on the bound, as 500 and 500 make 1000. "heaped" has two amounts that
  // would each pass alone but make 1200. "crowded" grants only 7 in total, so the number of its
  // rewards alone refuses it. "zero" fails because the first threshold is compared with 0 and must
  // exceed it.
  const struct {
    const char* id;
    Json tiers;
    const char* fault;  // empty when taken
  } cases[] = {
      {"rising", Json::array({tier(1, {1000}), tier(2, {500, 500})}), ""},
      {"flat", Json::array({tier(1, {1}), tier(1, {1})}),
       "the thresholds of EPISODES must rise from 1, and a tier's is 1 after 1"},
      {"zero", Json::array({tier(0, {1})}), "the thresholds of EPISODES must rise from 1, and a tier's is 0 after 0"},
      {"heaped", Json::array({tier(1, {600, 600})}), "a tier of EPISODES grants 1200 TOKENS together, more than 1000"},
      {"crowded", Json::array({tier(1, std::vector<std::int64_t>(7, 1))}),
       "a tier of EPISODES holds 7 rewards, more than 6"},
  };
  Json campaigns = Json::array();
  for (const auto& [id, tiers, fault] : cases) {
    campaigns.push_back(
        {{"id", id}, {"type", "competition"}, {"goals", {{{"currency", "EPISODES"}, {"tiers", tiers}}}}});
  }
  ASSERT_TRUE(LiveOpsCampaignService::Service()->ParseRemoteConfig(DumpJson(campaigns)));
  for (const auto& [id, tiers, fault] : cases) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Logged(fmt::format("The campaign {} is refused: {}", id, fault)), *fault != '\0');
    // Leaves the reason out, so that "rising" is also shown not to be refused for some other one.
    EXPECT_EQ(Logged(fmt::format("The campaign {} is refused", id)), *fault != '\0');
  }
}

TEST_F(OnlineTest, AnEventIdCannotChangeTheDocumentPath) {
  // There is no event store to give out before the launch.
  EXPECT_THROW(FirebaseManager::EventDocs(), services::ServiceError);
  Launch();
  auto& events = FirebaseManager::EventDocs();
  // Comparing addresses shows that the id is trimmed and put in lower case before the lookup, so
  // both spellings share one collection.
  EXPECT_EQ(&events.GetOrCreateCollectionById(" Summer "), &events.GetOrCreateCollectionById("summer"));
  // A slash would add a level to the path, ".." is refused as well, and " " has nothing left once
  // trimmed.
  for (const char* id : {"a/b", "..", " "}) EXPECT_THROW(events.GetOrCreateCollectionById(id), std::invalid_argument);
}

TEST_F(OnlineTest, AnEntrantsDocumentCanBeDeleted) {
  Launch();
  const Tracked owner;
  const FirestoreCollection& entrants = FirebaseManager::EventDocs().GetOrCreateCollectionById("summer");
  const std::string player = FirebaseManager::PlayerId();
  const auto written = Spawn(&owner, entrants.WriteDataAsync(player, {{"email", "robin@example.com"}}));
  game.Wait(2s);
  ASSERT_TRUE(written.Get());
  const auto deleted = Spawn(&owner, entrants.DeleteDataAsync(player));
  game.Wait(2s);
  ASSERT_TRUE(deleted.Done());
  deleted.Get();
  const auto exists = Spawn(&owner, entrants.KeyExistsAsync(player));
  game.Wait(2s);
  EXPECT_FALSE(exists.Get());

  // The deletion is sent as a commit, so failing those requests makes it fail even though the
  // document is already gone.
  FailRequests(":commit");
  expected_uncaught_errors = 1;  // The routine that ran the deletion logs the failure too.
  const auto refused = Spawn(&owner, entrants.DeleteDataAsync(player));
  game.Wait(5s);
  EXPECT_TRUE(refused.Failed()) << "a failure reaches the caller";
}

TEST(UserModel, LeavesOutFieldsOfTheWrongType) {
  // "email" holds a number and "marketingOptIn" a string, so both fall back to their defaults, as
  // does the absent "fullname". In the wallet 1.0 is a floating-point number, not an integer, so
  // "A" is dropped and "B" stays.
  const Json document = ParseJson(R"({"userId":"u","email":5,"marketingOptIn":"true","wallet":{"A":1.0,"B":2}})");
  EXPECT_EQ(DumpJson(LiveOps::Models::UserModel::FromDictionary(document).ToDictionary()),
            R"({"userId":"u","fullname":"","email":"","marketingOptIn":false,"wallet":{"B":2}})");
}

}  // namespace
}  // namespace tidemates
