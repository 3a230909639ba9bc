#include "online/inbox/inbox.h"

#include "app/outside_world.h"
#include "core/state/player_file.h"
#include "economy/store/granted_orders.h"
#include "engine/base/files.h"
#include "engine/base/strings.h"
#include "engine/net/http.h"
#include "engine/platform/platform.h"
#include "online/backend/firebase_manager.h"
#include "services/backend/backend.h"
#include "support/online_fixture.h"
#include "support/stopped_writes.h"

namespace tidemates {
namespace {

using InboxTest = AppTest;

std::pair<bool, bool> Fetch(const std::string& messages) {
  return App::GetInbox()->AddItems(R"({"inbox":)" + messages + "}", FirebaseManager::PlayerId());
}

TEST_F(InboxTest, MergesOnlyNewMessagesAndPassesOverAMalformedOne) {
  EXPECT_EQ(Fetch(R"({"a": {"creationTS": 9}, "b": {"rewards": 3}, "c": {"creationTS": 2}})"), std::pair(true, true));
  EXPECT_EQ(Fetch(R"({"a": {"creationTS": 1, "status": 1}})"), std::pair(true, false));
  EXPECT_EQ(Fetch("7"), std::pair(false, false));
  EXPECT_EQ(Fetch(R"([null, {"creationTS": 5}])"), std::pair(true, true));

  // Only a claim made elsewhere changes a message held here.
  std::string order;
  for (const Inbox::InboxItem& item : App::GetInbox()->GetData()) {
    order += item.uid;
    EXPECT_GT(item.retrievalTS, 0);
    EXPECT_EQ(item.IsClaimed(), item.uid == "a");
  }
  EXPECT_EQ(order, "c1a");
}

// Another device of the player is the backend's own copy of the message, written as that device would.
class InboxClaimTest : public OnlineTest {
 protected:
  void SetUp() override {
    Launch();
    App::Game()->SetGems(0);
    SetCloud("inbox/$uid/a", R"({"category": "GIFT", "rewards": [{"key": "none"}, {"key": "gems", "quantity": 7}]})");
    FetchNow();
  }

  void FetchNow() {
    FirebaseManager::FetchInbox();
    game.Wait(2s);
  }
  std::optional<Inbox::ClaimOutcome> Claim(const std::string& uid) {
    std::optional<Inbox::ClaimOutcome> outcome;
    EXPECT_TRUE(App::GetInbox()->DoClaim(uid, [&](Inbox::ClaimOutcome decided) { outcome = decided; }));
    game.Wait(2s);
    return outcome;
  }
  static Inbox::InboxItem Held(const std::string& uid) {
    for (const Inbox::InboxItem& item : App::GetInbox()->GetData()) {
      if (item.uid == uid) return item;
    }
    throw std::out_of_range(uid);
  }
};

TEST_F(InboxClaimTest, TheBackendGrantsAMessageOnceEvenAcrossARestart) {
  EXPECT_TRUE(Logged("The inbox message a offers an item of no kind that the game grants, \"none\""));
  EXPECT_FALSE(App::GetInbox()->DoClaim("b"));
  EXPECT_EQ(Claim("a"), Inbox::ClaimOutcome::Granted);
  EXPECT_EQ(App::Game()->Gems(), 7);
  EXPECT_EQ(Cloud("inbox/$uid/a/status"), 1);
  EXPECT_EQ(Cloud("inbox/$uid/a/claimToken"), Held("a").claimToken);
  EXPECT_FALSE(App::GetInbox()->DoClaim("a"));

  Launch();
  FetchNow();
  EXPECT_FALSE(App::GetInbox()->DoClaim("a"));
  EXPECT_EQ(App::Game()->Gems(), 7);
}

// A web-shop order comes as a message: a device that keeps its own save over this one's grants it there once.
TEST_F(InboxClaimTest, AClaimedMessageIsListedWithWhatItGrantedAsAnOrderOfTheSave) {
  ASSERT_EQ(Claim("a"), Inbox::ClaimOutcome::Granted);
  const Json prefs = Member(App::Game()->Savegame(), "prefs");
  int gems = 0;
  for (const UnsettledGrant& grant : GrantedOrders::MissingFrom(Json::object(), prefs)) {
    EXPECT_TRUE(GrantedOrders::SameOrder(grant.order, Inbox::ClaimOrder(Held("a")))) << grant.order;
    for (const GameItem& item : grant.items) gems += item.key == "gems" ? item.quantity : 0;
  }
  EXPECT_EQ(gems, 7);
  EXPECT_TRUE(GrantedOrders::MissingFrom(prefs, prefs).empty());
}

TEST_F(InboxClaimTest, AMessageCollectedOnAnotherDeviceGrantsNothingHere) {
  SetCloud("inbox/$uid/b", R"({"rewards": [{"key": "gems", "quantity": 100}]})");
  FetchNow();
  SetCloud("inbox/$uid/a/status", "1");
  SetCloud("inbox/$uid/a/claimToken", R"("tablet")");
  EXPECT_EQ(Claim("a"), Inbox::ClaimOutcome::Refused);
  EXPECT_TRUE(Held("a").IsClaimed());

  // A fetch takes the other device's claim, and this device's write of the new message's retrieval keeps it.
  SetCloud("inbox/$uid/b/status", "1");
  SetCloud("inbox/$uid/c", R"({"rewards": [{"key": "gems", "quantity": 3}]})");
  FetchNow();
  EXPECT_TRUE(Held("b").IsClaimed());
  EXPECT_FALSE(App::GetInbox()->DoClaim("b"));
  EXPECT_EQ(Cloud("inbox/$uid/b/status"), 1);
  EXPECT_GT(Cloud("inbox/$uid/c/retrievalTS"), 0);
  EXPECT_EQ(App::Game()->Gems(), 0);
}

// The answer to a fetch may come after the player has moved to another account: the messages are still the first one's.
TEST_F(InboxClaimTest, MessagesFetchedForOneUserStayTheirsWhenAnotherSignsInBeforeTheAnswer) {
  const std::string first = FirebaseManager::PlayerId();
  SetCloud("inbox/$uid/b", R"({"rewards": [{"key": "gems", "quantity": 100}]})");
  Http::SetInterceptor([](const HttpRequest& request) -> std::optional<HttpResponse> {
    if (!Contains(request.url, "/inbox/")) return std::nullopt;
    HttpResponse answer = services::Get<EmbeddedBackend>().Handle(request);
    services::Get<services::Backend>().Auth().SignOut();
    return answer;
  });
  FetchNow();
  Http::SetInterceptor({});
  ASSERT_TRUE(FirebaseManager::PlayerId().empty());
  Launch();
  ASSERT_NE(FirebaseManager::PlayerId(), first);
  EXPECT_FALSE(App::GetInbox()->DoClaim("b"));
}

TEST_F(InboxClaimTest, AClaimWithoutAnAnswerIsGrantedOnceTheBackendHasTakenIt) {
  FailRequests("inbox");
  EXPECT_EQ(Claim("a"), Inbox::ClaimOutcome::Waiting);
  EXPECT_TRUE(Held("a").IsClaimWaiting());
  EXPECT_EQ(App::Game()->Gems(), 0);

  // The claim kept across a restart; its write had landed, and only the answer was lost.
  const std::string token = Held("a").claimToken;
  FailRequests("");
  SetCloud("inbox/$uid/a/claimToken", "\"" + token + "\"");
  SetCloud("inbox/$uid/a/status", "1");
  Launch();
  game.Wait(1s);
  EXPECT_TRUE(Held("a").IsClaimed()) << "sent again as soon as the backend is reached, before any fetch";
  const int gems = App::Game()->Gems();
  FetchNow();
  FetchNow();
  EXPECT_EQ(App::Game()->Gems(), gems) << "granted once";
}

TEST_F(InboxClaimTest, AMessageWhoseGrantThrowsIsGrantedWhenItsClaimIsSentAgain) {
  DestroyComponent(App::Game());
  game.Step();
  EXPECT_TRUE(App::GetInbox()->DoClaim("a"));
  game.Wait(2s);
  EXPECT_TRUE(Logged("! Error claiming item:a"));
  EXPECT_TRUE(Held("a").IsClaimWaiting());

  Launch();
  game.Wait(1s);
  EXPECT_TRUE(Held("a").IsClaimed()) << "granted when sent again, as soon as the backend is reached";
  const int gems = App::Game()->Gems();
  FetchNow();
  EXPECT_EQ(App::Game()->Gems(), gems);
  EXPECT_FALSE(App::GetInbox()->DoClaim("a"));
}

TEST_F(InboxClaimTest, AClaimIsSentOnlyOnceItsTokenIsOnDisk) {
  SetWriteHook([](WriteStep, const Path&, std::size_t) { return false; });
  EXPECT_FALSE(App::GetInbox()->DoClaim("a"));
  FetchNow();
  EXPECT_TRUE(Cloud("inbox/$uid/a/claimToken").is_null());

  SetWriteHook({});
  game.Wait(2s);
  EXPECT_EQ(Cloud("inbox/$uid/a/claimToken"), Held("a").claimToken);
  EXPECT_TRUE(Held("a").IsClaimed());
  EXPECT_EQ(App::Game()->Gems(), 7);
}

// A message is measured as the backend sent it: what this device adds to it by its claim does not set it aside at the
// next launch. A claim that another device would bring is measured too.
TEST_F(InboxClaimTest, AMessageWithinItsMeasureStaysThroughAClaimAndALaunch) {
  Json message = {{"category", "gift"}, {"rewards", {{{"key", "gems"}, {"quantity", 5}}}}, {"text", Json::object()}};
  for (const char* language : {"de", "en", "es", "fr", "it", "nl", "pt"})
    message["text"][language] = std::string(8000, 'x');
  const std::size_t size = DumpJson(ToJson(FromJson<Inbox::InboxItem>(message))).size();
  message["text"]["sv"] = std::string(Inbox::kMaxMessageBytes - size - 16, 'x');
  SetCloud("inbox/$uid/near", DumpJson(message));
  FetchNow();
  FailRequests("inbox");
  EXPECT_EQ(Claim("near"), Inbox::ClaimOutcome::Waiting);
  FailRequests("");
  Launch();
  EXPECT_FALSE(Logged("inbox.dat cannot be kept"));
  game.Wait(1s);
  EXPECT_TRUE(Held("near").IsClaimed());

  SetCloud("inbox/$uid/a/status", "1");
  SetCloud("inbox/$uid/a/claimToken", "\"" + std::string(Inbox::kMaxTextBytes + 1, 't') + "\"");
  FetchNow();
  EXPECT_TRUE(Logged("The claim of the inbox message a is refused"));
  EXPECT_FALSE(Held("a").IsClaimed());
}

// What an earlier version kept past a message's measure leaves at a launch, in that launch's commit: a stop at any of
// its writes leaves the file as it was, for the next launch to clean again, or cleaned, and a claim waiting for its
// answer stays either way. The file as it was is kept aside.
TEST_F(InboxClaimTest, AStopAtAnyWriteOfTheLaunchThatDropsAHugeMessageKeepsTheWaitingClaim) {
  FailRequests("inbox");
  ASSERT_EQ(Claim("a"), Inbox::ClaimOutcome::Waiting);
  Json stored = {{"inbox", ParseJson(App::GetInbox()->GetJson())}};
  const std::string longest(Inbox::kMaxTextBytes, 'x');
  stored["inbox"]["huge"] = {{"uid", "huge"}, {"text", Json::object()}};
  for (const char* language : {"de", "en", "es", "fr", "it"}) stored["inbox"]["huge"]["text"][language] = longest;
  const Path root = Platform::Current().Folders().root;
  const Path file = App::GetPersistentPath("inbox.dat", {"Data"});
  const auto plant = [&] {
    EXPECT_TRUE(PlayerFile::Write("inbox.dat", stored));
    EXPECT_TRUE(FileCommit::Flush());
    return ReadFile(file).value_or("");
  };
  // A launch in a process of its own, offline, stopped before its `stop_at`-th write; it gives how many it made when
  // none stops it.
  const auto stopped_launch = [&](int stop_at) {
    return StoppedAtWrite(stop_at, [&] {
      FailRequests(":");
      Launch();
    });
  };
  const auto kept_aside = [&](const std::string& original) {
    for (int number = 1;; ++number) {
      Path aside = Path(file) += kSetAsideMark;
      if (number > 1) aside += std::to_string(number);
      const std::optional<std::string> kept = ReadFile(aside);
      if (!kept || *kept == original) return kept.has_value();
    }
  };

  plant();
  const int writes = stopped_launch(0);
  ASSERT_GT(writes, 0);
  for (int stop_at = 1; stop_at <= writes; ++stop_at) {
    SCOPED_TRACE(stop_at);
    const std::string original = plant();
    stopped_launch(stop_at);
    FileCommit::Hold(root);
    Launch();
    const std::vector<Inbox::InboxItem> held = App::GetInbox()->GetData();
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held.front().uid, "a");
    EXPECT_TRUE(held.front().IsClaimWaiting());
    ASSERT_TRUE(FileCommit::Flush());
    EXPECT_TRUE(kept_aside(original));
  }

  const int gems = App::Game()->Gems();
  FailRequests("");
  Launch();
  game.Wait(1s);
  EXPECT_TRUE(Held("a").IsClaimed());
  EXPECT_EQ(App::Game()->Gems(), gems + 7);
}

// The words of a message reach the player however long they are, and whatever became of its rewards.
TEST_F(InboxTest, ALongTextIsCutAndAMessageWithNoGrantableRewardKeepsItsWords) {
  // "é" takes two bytes: the cut falls between two characters.
  const std::string letter = "x" + [] {
    std::string text;
    while (text.size() < 10 << 20) text += "é";
    return text;
  }();
  Json messages = {{"long", {{"text", {{"en", letter}}}, {"rewards", {{{"key", "gems"}, {"quantity", 20}}}}}},
                   {"greedy", {{"text", {{"en", "Sorry"}}}, {"rewards", Json::array()}}}};
  for (int item = 0; item < 100; ++item)
    messages["greedy"]["rewards"].push_back({{"key", "gems"}, {"quantity", 100'000}});
  EXPECT_EQ(Fetch(DumpJson(messages)), std::pair(true, true));
  EXPECT_TRUE(Logged("The inbox message long has its text in \"en\" cut from 10485761 bytes to 16384"));
  EXPECT_TRUE(Logged("The inbox message greedy is refused whole: it holds 100 items, more than 6"));

  ASSERT_TRUE(App::GetInbox()->Save());
  ASSERT_TRUE(FileCommit::Flush());
  ASSERT_TRUE(App::GetInbox()->Load()) << "kept as cut";
  EXPECT_FALSE(Logged("inbox.dat cannot be kept"));
  const std::vector<Inbox::InboxItem> held = App::GetInbox()->GetData();
  ASSERT_EQ(held.size(), 2);
  const Inbox::InboxItem& greedy = held[0].uid == "greedy" ? held[0] : held[1];
  const Inbox::InboxItem& cut = held[0].uid == "long" ? held[0] : held[1];
  EXPECT_EQ(cut.text.at("en"), letter.substr(0, Inbox::kMaxTextBytes - 1));
  EXPECT_TRUE(IsValidUtf8(cut.text.at("en")));
  EXPECT_EQ(cut.rewards, std::vector{GameItem(GameItemType::gems, 20)});
  EXPECT_TRUE(cut.IsCollectable());
  EXPECT_EQ(greedy.text.at("en"), "Sorry");
  EXPECT_FALSE(greedy.IsCollectable());
}

TEST_F(InboxClaimTest, AWaitingClaimIsNeverSentToAnotherUser) {
  FailRequests("inbox");
  EXPECT_EQ(Claim("a"), Inbox::ClaimOutcome::Waiting);
  const std::string owner = FirebaseManager::PlayerId();

  FirebaseManager::SignOutDeveloper();
  FailRequests("");
  Launch();
  FetchNow();
  ASSERT_NE(FirebaseManager::PlayerId(), owner);
  EXPECT_TRUE(Cloud("inbox/$uid/a").is_null());
  EXPECT_TRUE(App::GetInbox()->GetData().empty()) << "the other user's message is not offered";
  EXPECT_FALSE(App::GetInbox()->DoClaim("a"));
  EXPECT_TRUE(Cloud("inbox/" + owner + "/a/claimToken").is_null());
}

}  // namespace

TEST_F(InboxClaimTest, TheRetrievalTimesGoOnlyToMessagesThatTheBackendStillHolds) {
  EXPECT_GT(AsInteger(Cloud("inbox/$uid/a/retrievalTS")).value_or(0), 0);
  SetCloud("inbox/$uid/b", R"({"rewards": [{"key": "gems", "quantity": 5}]})");
  // An operator withdraws the message between the fetch and the write of its retrieval time.
  Http::SetInterceptor([](const HttpRequest& request) -> std::optional<HttpResponse> {
    const bool write_back =
        Contains(request.url, "/inbox/") && (request.method != "GET" || Contains(request.url, "/b."));
    if (write_back) SetCloud("inbox/$uid/b", "null");
    return std::nullopt;
  });
  FetchNow();
  Http::SetInterceptor({});
  EXPECT_TRUE(Cloud("inbox/$uid/b").is_null());
}

}  // namespace tidemates
