#include "app/outside_world.h"
#include "characters/wardrobe/wardrobe_keys.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "core/state/player_file.h"
#include "economy/items/game_item.h"
#include "economy/store/granted_orders.h"
#include "economy/store/iap.h"
#include "engine/base/files.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "engine/net/http.h"
#include "engine/net/url.h"
#include "engine/platform/platform.h"
#include "online/backend/firebase_manager.h"
#include "online/backend/progress_check.h"
#include "services/backend/backend.h"
#include "services/push/push.h"
#include "services/social/games_sign_in.h"
#include "story/variables/narrative_vars.h"
#include "support/analytics_events.h"
#include "support/books.h"
#include "support/online_fixture.h"

namespace tidemates {
namespace {

TEST(ProgressCheckTest, JudgesEachPairOfSaves) {
  using enum ProgressVerdict;
  const auto sent = [](std::int64_t local, std::vector<std::string> uploaded) {
    return LocalProgress{.timestamp = local, .uploaded = std::move(uploaded)};
  };
  // Saves with identities: "b" here, sent after "a".
  const auto marked = [](std::int64_t local, std::vector<std::string> uploaded) {
    return LocalProgress{.timestamp = local, .save_id = "b", .uploaded = std::move(uploaded)};
  };
  const struct {
    LocalProgress local;
    const char* cloud;
    ProgressVerdict verdict;
  } cases[] = {
      {{}, "null", KeepLocal},
      {{}, R"({"timestamp": "5"})", TakeCloud},
      // Saves from before identities, on either side, are told apart by their times.
      {{.timestamp = 5}, R"({"timestamp": "5"})", InStep},
      {{.timestamp = 5, .save_id = "b"}, R"({"timestamp": "5"})", InStep},
      {{.timestamp = 5}, R"({"timestamp": "5", "saveid": "a"})", InStep},
      {{.timestamp = 5}, R"({"timestamp": "6"})", AskPlayer},
      // The local files were lost since this device sent its save.
      {sent(5, {"6"}), R"({"timestamp": "6"})", AskPlayer},
      // Its last save never went up, and the cloud holds the one before: sent here, or loaded here.
      {sent(5, {"4"}), R"({"timestamp": "4"})", KeepLocal},
      // The answers of the last two uploads were lost.
      {sent(5, {"3", "4", "5"}), R"({"timestamp": "4"})", KeepLocal},
      // Another device's save, older by its clock or because this one has played offline since.
      {{.timestamp = 5}, R"({"timestamp": "4"})", AskPlayer},
      {sent(5, {"3"}), R"({"timestamp": "4"})", AskPlayer},
      {sent(5, {"5"}), R"({"timestamp": "4"})", AskPlayer},
      {sent(5, {"5"}), R"({"timestamp": "soon"})", AskPlayer},
      {{.timestamp = 5, .uploaded = {"4"}, .owed_by_cloud = true}, R"({"timestamp": "4"})", AskPlayer},
      // One save is one identity, whatever the clocks say.
      {marked(5, {"b"}), R"({"timestamp": "5", "saveid": "b"})", InStep},
      {marked(5, {"b"}), R"({"timestamp": "9", "saveid": "b"})", InStep},
      // Another device's save in the same second of its clock, or at a time that this one has sent as well.
      {marked(5, {"a", "b"}), R"({"timestamp": "5", "saveid": "c"})", AskPlayer},
      {marked(5, {"a", "b"}), R"({"timestamp": "4", "saveid": "c"})", AskPlayer},
      {marked(5, {"4", "b"}), R"({"timestamp": "4", "saveid": "c"})", AskPlayer},
      // This device's earlier save, in the same second or before.
      {marked(5, {"a", "b"}), R"({"timestamp": "5", "saveid": "a"})", KeepLocal},
      {marked(5, {"a", "b"}), R"({"timestamp": "4", "saveid": "a"})", KeepLocal},
      {{.timestamp = 5}, R"({"timestamp": "5", "adminoverwrite": true})", ForceCloud},
      {{.timestamp = 5}, R"({"timestamp": "5", "adminoverwrite": "true"})", InStep},
      {{.timestamp = 5, .switched_account = true, .uploaded = {"4"}},
       R"({"timestamp": "4", "adminoverwrite": true})",
       AskPlayer},
      {{.timestamp = 5, .switched_account = true}, R"({"timestamp": "5"})", InStep},
      {{.timestamp = 5, .save_id = "b", .switched_account = true}, R"({"timestamp": "5", "saveid": "c"})", AskPlayer},
  };
  for (const auto& [local, cloud, verdict] : cases) {
    EXPECT_EQ(JudgeProgress(local, ParseJson(cloud)), verdict)
        << cloud << " against " << local.timestamp << " " << local.save_id << ", sent " << local.uploaded.size();
  }
}

TEST(CloudNodeTest, AWholeWriteReplacesWhatTheSaveOwnsAndKeepsTheRest) {
  const Json node = ParseJson(R"({"status": {"gems": "5", "old": "1"}, "vars": {"01": {}}, "library": {"a": {}},
                                  "debug": {"tester": "x"}, "support": {"note": "refund"}})");
  const Json save = ParseJson(R"({"status": {"gems": "9"}, "progress": {"saveid": "b"}, "prefs": {},
                                  "support": {"note": "stale"}})");
  EXPECT_EQ(OverNode(save, node), ParseJson(R"({"debug": {"tester": "x"}, "support": {"note": "refund"},
                                               "status": {"gems": "9"}, "progress": {"saveid": "b"}, "prefs": {}})"));
  EXPECT_EQ(OthersIn(node), ParseJson(R"({"debug": {"tester": "x"}, "support": {"note": "refund"}})"));
  EXPECT_EQ(OverNode(save, Json()),
            ParseJson(R"({"status": {"gems": "9"}, "progress": {"saveid": "b"}, "prefs": {}})"));
}

TEST(GrantedOrdersTest, TellsTheOrdersThatOnlyTheOtherSaveLists) {
  const auto prefs = [](std::vector<std::string> orders) {
    Json contents = Json::object();
    for (const std::string& order : orders) {
      contents[order] = Json::array({{{"items", Json::array({{{"key", "gems"}, {"quantity", 40}}})}}});
    }
    return Json{{"grantedorders", Join(orders, ",")}, {"ordergrants", DumpJson(contents)}};
  };
  const auto series = [](std::string_view name, int count, std::vector<std::string> orders = {}) {
    for (int order = 1; order <= count; ++order) orders.push_back(fmt::format("{}{}@{}", name, order, 100 + order));
    return orders;
  };
  const std::vector<std::string> full = series("t", 16);
  const struct {
    Json kept;
    Json other;
    std::vector<std::string> missing;
  } cases[] = {
      {prefs({"a@1"}), prefs({"a@1", "b@2"}), {"b@2"}},
      {prefs({"a@1", "b@2"}), prefs({"a@1"}), {}},
      {Json::object(), prefs({"b@2"}), {"b@2"}},
      // Listed by an older version, without contents: nothing to grant.
      {Json::object(), {{"grantedorders", "b@2"}}, {}},
      // Older than every order of a full list: it may have left that list.
      {prefs(full), prefs({"old@50", "new@500"}), {"new@500"}},
      // Each kind fills a share of its own: a full share of one leaves the other's older orders missing.
      {prefs(series("inbox:m", 16, full)), prefs({"old@50", "inbox:old@50"}), {}},
      {prefs(series("inbox:m", 16, {"s@300"})), prefs({"old@50", "inbox:old@50"}), {"old@50"}},
      {prefs(series("inbox:m", 3, full)), prefs({"old@50", "inbox:old@50"}), {"inbox:old@50"}},
      // An older version kept 16 of both kinds together.
      {prefs(series("inbox:m", 6, series("t", 10))), prefs({"old@50", "inbox:old@50"}), {}},
  };
  for (const auto& [kept, other, missing] : cases) {
    std::vector<std::string> found;
    for (const UnsettledGrant& grant : GrantedOrders::MissingFrom(kept, other)) found.push_back(grant.order);
    EXPECT_EQ(found, missing) << DumpJson(other);
  }
}

// A numbered order's record goes once every device that holds the user's save holds it, and a mark then stands for it:
// the number up to which the save holds every order of that origin, with what they granted together. A merge weighs
// the marks as it weighs the records, whichever device, listed or not, keeps its own save.
// A saved game's "prefs" that list and record these orders of packs of gems, with those marks of orders gone.
struct PackOrder {
  std::string name;
  int gems = 40;
  std::string user = "robin";
  bool open = false;  // the store may report it again
};

Json PrefsOf(const std::vector<PackOrder>& orders, std::string_view gone = "") {
  Json users = Json::object();
  std::vector<std::string> names;
  std::vector<std::string> open;
  for (const PackOrder& order : orders) {
    const std::string contents = DumpJson(Json::array({{{"items", {{{"key", "gems"}, {"quantity", order.gems}}}}}}));
    Json& line = users[order.user][contents];
    line = line.is_string() ? line.get<std::string>() + " " + order.name : order.name;
    names.push_back(order.name);
    if (order.open) open.push_back(order.name);
  }
  Json records{{"users", users}};
  if (!open.empty()) records["open"] = Join(open, " ");
  return Json{{"grantedorders", Join(names, ",")},
              {"ordergrants", orders.empty() ? "" : DumpJson(records)},
              {"ordersgone", std::string(gone)}};
}

int GemsOf(const std::vector<UnsettledGrant>& grants) {
  int total = 0;
  for (const UnsettledGrant& grant : grants) {
    for (const GameItem& item : grant.items) total += item.quantity;
  }
  return total;
}

TEST(GrantedOrdersTest, RecordsThatEverySaveHoldsLeaveMarksThatMergesWeigh) {
  using Order = PackOrder;
  const auto prefs = [](const std::vector<Order>& orders, std::string_view gone = "") { return PrefsOf(orders, gone); };
  const auto gems = GemsOf;
  const auto gone = [](int up_to, int forties, int others = 0) {
    Json granted = {{R"([{"items":[{"key":"gems","quantity":40}]}])", forties}};
    if (others > 0) granted[R"([{"items":[{"key":"gems","quantity":110}]}])"] = others;
    return DumpJson(Json{{"robin", {{"p", {{"upto", up_to}, {"granted", granted}}}}}});
  };
  const Order p1{"a~p.1@1"}, p2{"b~p.2@2"}, p3{"c~p.3@3"}, p4{"d~p.4@4", 110}, t1{"e~t.1@5", 110};

  // How far a save holds each origin: its mark, then every number that follows without a gap.
  EXPECT_EQ(GrantedOrders::Taken(prefs({p1, p2, p4, t1}), "robin"), ParseJson(R"({"p": 2, "t": 1})"));
  EXPECT_EQ(GrantedOrders::Taken(prefs({p3}, gone(2, 2)), "robin"), ParseJson(R"({"p": 3})"));
  EXPECT_EQ(GrantedOrders::Taken(prefs({}), "robin"), ParseJson(R"({"none": 0})"));

  // Dropped up to the least that a device holds, its own save included.
  const Json all = prefs({p1, p2, p3, p4, t1});
  const Json dropped = GrantedOrders::Dropped(all, "robin", ParseJson(R"({"phone": {"p": 4}, "tablet": {"p": 2}})"));
  EXPECT_EQ(GrantedOrders::Taken(dropped, "robin"), ParseJson(R"({"p": 4, "t": 1})"));
  Json marks = ParseJson(AsText(dropped["ordersgone"]).value());
  // With the digest of the names that it covers; the table below weighs marks without one, as an older version wrote.
  EXPECT_TRUE(marks["robin"]["p"]["names"].is_string());
  marks["robin"]["p"].erase("names");
  EXPECT_EQ(marks, ParseJson(gone(2, 2)));
  const std::string records = AsText(dropped["ordergrants"]).value();
  EXPECT_EQ(records.find("~p.1@"), std::string::npos);
  EXPECT_EQ(records.find("~p.2@"), std::string::npos);
  EXPECT_NE(records.find("~p.3@"), std::string::npos);
  // t is not held by the phone, and nothing of sam's is dropped for robin.
  EXPECT_EQ(GrantedOrders::Dropped(all, "robin", ParseJson(R"({"phone": {"none": 0}})")), all);
  const Json everything = GrantedOrders::Dropped(all, "robin", ParseJson(R"({"phone": {"p": 4, "t": 1}})"));
  EXPECT_EQ(AsText(everything["ordergrants"]).value(), "");
  EXPECT_EQ(GrantedOrders::Dropped(prefs({{"a~s.1@1", 40, "sam"}}), "robin", ParseJson(R"({"phone": {"s": 1}})")),
            prefs({{"a~s.1@1", 40, "sam"}}));

  const struct {
    Json kept;
    Json other;
    int gems;  // that the kept save lacks
  } cases[] = {
      // The other's records, beyond what the kept save's mark covers.
      {prefs({p3}, gone(2, 2)), all, 110 + 110},
      {dropped, all, 0},
      {all, dropped, 0},
      // A save that holds none of them, as on a device that the node does not list: the marks give them all.
      {prefs({}), dropped, 40 + 40 + 40 + 110 + 110},
      {prefs({}), everything, 40 + 40 + 40 + 110 + 110},
      // What the mark covers less what the kept save holds of it, by its own mark and its records.
      {prefs({p1, p2}), prefs({}, gone(3, 3)), 40},
      {prefs({p3}, gone(2, 2)), prefs({}, gone(4, 3, 1)), 110},
      {prefs({}, gone(4, 3, 1)), prefs({p3}, gone(2, 2)), 0},
      // Another user's marks are not this one's.
      {prefs({}),
       prefs({},
             R"({"sam": {"s": {"upto": 1, "granted": {"[{\"items\":[{\"key\":\"gems\",\"quantity\":40}]}]": 1}}}})"),
       0},
  };
  for (const auto& [kept, other, lacks] : cases) {
    EXPECT_EQ(gems(GrantedOrders::MissingFrom(kept, other, "robin")), lacks)
        << DumpJson(kept) << " " << DumpJson(other);
  }
  EXPECT_TRUE(GrantedOrders::SameOrder("a~p.1@1", "a@1"));
  EXPECT_FALSE(GrantedOrders::SameOrder("a~p.1@1", "b@1"));
  // Each upload lists its device; the others fall one upload behind, and go once they have fallen far behind.
  Json devices = GrantedOrders::Listed(Json(), "phone", ParseJson(R"({"p": 4})"));
  devices = GrantedOrders::Listed(devices, "tablet", ParseJson(R"({"p": 2})"));
  EXPECT_EQ(devices, ParseJson(R"({"phone": {"p": 4, "behind": 1}, "tablet": {"p": 2}})"));
  EXPECT_EQ(GrantedOrders::Dropped(all, "robin", devices), dropped);
  for (int upload = 1; upload < GrantedOrders::kMostUploadsBehind; ++upload) {
    devices = GrantedOrders::Listed(devices, "tablet", ParseJson(R"({"p": 2})"));
  }
  EXPECT_TRUE(devices.contains("phone"));
  devices = GrantedOrders::Listed(devices, "tablet", ParseJson(R"({"p": 2})"));
  EXPECT_EQ(devices, ParseJson(R"({"tablet": {"p": 2}})"));
  // An older version that has written the node holds every drop back for good.
  devices[GrantedOrders::kOlderVersion] = ParseJson(R"({"none": 0})");
  for (int upload = 0; upload <= GrantedOrders::kMostUploadsBehind; ++upload) {
    devices = GrantedOrders::Listed(devices, "tablet", ParseJson(R"({"p": 4})"));
  }
  EXPECT_EQ(devices[GrantedOrders::kOlderVersion], ParseJson(R"({"none": 0})"));
  EXPECT_EQ(GrantedOrders::Dropped(all, "robin", devices), all);
  // Records that this version writes say so; an older version's rewrite of them does not.
  EXPECT_TRUE(GrantedOrders::WrittenByOlderVersion(all));
  EXPECT_FALSE(GrantedOrders::WrittenByOlderVersion(dropped));
  EXPECT_FALSE(GrantedOrders::WrittenByOlderVersion(everything));
}

// Two installs that shared an origin numbered orders of their own alike: a mark's names tell them apart, and both are
// granted. A record that the store may report again stays, and no mark covers it or what follows.
TEST(GrantedOrdersTest, OneNumberThatNamesTwoOrdersGrantsBothAndAnOpenOrderStaysNamed) {
  const PackOrder p1{"a~p.1@1"}, p2{"b~p.2@2"}, c2{"x~p.2@9"};
  const Json phone = GrantedOrders::Dropped(PrefsOf({p1, p2}), "robin", ParseJson(R"({"phone": {"p": 2}})"));
  const Json copy = GrantedOrders::Dropped(PrefsOf({p1, c2}), "robin", ParseJson(R"({"phone": {"p": 1}})"));
  const Json alike = GrantedOrders::Dropped(PrefsOf({p1, p2}), "robin", ParseJson(R"({"phone": {"p": 1}})"));
  const Json short_of_two = GrantedOrders::Dropped(PrefsOf({p1}), "robin", ParseJson(R"({"phone": {"p": 1}})"));
  const std::string older_mark =
      R"({"robin": {"p": {"upto": 2, "granted": {"[{\"items\":[{\"key\":\"gems\",\"quantity\":40}]}]": 2}}}})";
  const struct {
    Json kept;
    Json other;
    int gems;  // that the kept save lacks
  } cases[] = {
      // The copy's own order under number 2 is not the phone's, either way round.
      {copy, phone, 40},
      {phone, copy, 40},
      // The same orders, one of them still a record.
      {alike, phone, 0},
      {phone, alike, 0},
      // A save that lacks the number holds none of it: the mark's counts give it.
      {short_of_two, phone, 40},
      // A mark of an older version has no names, and is taken as it stands.
      {PrefsOf({}, older_mark), copy, 0},
  };
  for (const auto& [kept, other, lacks] : cases) {
    EXPECT_EQ(GemsOf(GrantedOrders::MissingFrom(kept, other, "robin")), lacks)
        << DumpJson(kept) << " " << DumpJson(other);
  }

  // An open order: the mark stops before it, its record stays beside what follows, and a merge finds it by name.
  const PackOrder open{"b~p.2@2", 40, "robin", true}, p3{"c~p.3@3"};
  const Json waiting = GrantedOrders::Dropped(PrefsOf({p1, open, p3}), "robin", ParseJson(R"({"phone": {"p": 3}})"));
  EXPECT_EQ(GrantedOrders::Taken(waiting, "robin"), ParseJson(R"({"p": 3})"));
  const std::string records = AsText(waiting["ordergrants"]).value();
  EXPECT_EQ(records.find("~p.1@"), std::string::npos);
  EXPECT_NE(records.find("b~p.2@2"), std::string::npos);
  EXPECT_NE(records.find("~p.3@"), std::string::npos);
  EXPECT_EQ(ParseJson(records)["open"], "b~p.2@2");
  EXPECT_EQ(GemsOf(GrantedOrders::MissingFrom(waiting, PrefsOf({{"b~q.1@2"}}), "robin")), 0);
}

class CloudSaveTest : public OnlineTest {
 protected:
  CloudSaveTest() {
    Launch();
    Earn(30);
  }

  void Earn(int balance) {
    App::Game()->CheckForInitialValues();
    App::Game()->SetGems(balance);
    App::Game()->Save();
    game.Wait(2s);
  }

  // Answers the conflict popup, and waits for the download or the upload.
  void Choose(std::string_view choice) {
    game.Tap(choice);
    game.Tap("@Yes");
    game.Wait(3s);
  }

  // Another device's save: a time and an identity of its own.
  static void PlayElsewhere() {
    SetCloud("$uid/status/gems", R"("1250")");
    SetCloud("$uid/progress/timestamp", R"("1900000000")");
    SetCloud("$uid/progress/saveid", R"("elsewhere")");
  }

  // Another device saves on over the cloud's copy, and this one takes that copy: nothing of this one's comes back.
  void TakeALaterSaveFromElsewhere() {
    SetCloud("$uid/status/gems", R"("500")");
    SetCloud("$uid/progress/timestamp", R"("1900000001")");
    SetCloud("$uid/progress/saveid", R"("later")");
    Launch();
    Choose("Load cloud save");
    EXPECT_EQ(App::Game()->Gems(), 500);
  }

  // A launch that asks about another device's save, and a push gift of 40 gems while the question waits.
  void GiftUnderTheQuestion() {
    PlayElsewhere();
    Launch();
    services::Get<services::Push>().in_app_message_clicked.Raise("reward_gems_40");
    game.Wait(1s);
  }
};

struct Answer {
  const char* choice;
  bool killed_before;  // the game dies between the grant and the answer
  int gems;
};

class GrantWhileChoosingTest : public CloudSaveTest, public testing::WithParamInterface<Answer> {};

TEST_P(GrantWhileChoosingTest, IsKeptOnceByTheChoice) {
  const Answer answer = GetParam();
  GiftUnderTheQuestion();
  if (answer.killed_before) Launch();
  ASSERT_TRUE(IsVisible("70"));
  Choose(answer.choice);
  EXPECT_EQ(App::Game()->Gems(), answer.gems);

  Launch();
  EXPECT_EQ(App::Game()->Gems(), answer.gems);
  EXPECT_EQ(Cloud("$uid/status/gems"), std::to_string(answer.gems));
  // Nothing of it comes back over a copy that another device saves later.
  TakeALaterSaveFromElsewhere();
}

INSTANTIATE_TEST_SUITE_P(EitherChoice, GrantWhileChoosingTest,
                         testing::Values(Answer{"Load cloud save", false, 1290}, Answer{"Load cloud save", true, 1290},
                                         Answer{"Keep this device's save", false, 70},
                                         Answer{"Keep this device's save", true, 70}));

// The cloud's copy comes from a device whose clock runs ahead, so every launch asks until the choice has arrived.
struct LostUpload {
  const char* choice;
  const char* request;  // "METHOD:" of the upload that the choice makes
  bool arrives;         // only its answer is lost
  bool asks_again;      // the next launch asks, and the player loads the cloud save
  int gems;             // at the end, here and in the cloud
};

class GrantUnderAnUnansweredChoiceTest : public CloudSaveTest, public testing::WithParamInterface<LostUpload> {};

TEST_P(GrantUnderAnUnansweredChoiceTest, IsKeptOnceWhenTheGameAsksAgain) {
  const LostUpload lost = GetParam();
  GiftUnderTheQuestion();
  Http::SetInterceptor([&](const HttpRequest& request) -> std::optional<HttpResponse> {
    if (!(request.method + ":").starts_with(lost.request)) return std::nullopt;
    if (lost.arrives) services::Get<EmbeddedBackend>().Handle(request);
    return HttpResponse::Failed(HttpFailure::Connection, "The connection dropped");
  });
  Choose(lost.choice);
  Http::SetInterceptor({});

  Launch();
  if (lost.asks_again) Choose("Load cloud save");
  EXPECT_FALSE(PopupManager::ShowingPopup());
  EXPECT_EQ(App::Game()->Gems(), lost.gems);
  Launch();
  EXPECT_FALSE(PopupManager::ShowingPopup());
  EXPECT_EQ(App::Game()->Gems(), lost.gems);
  EXPECT_EQ(Cloud("$uid/status/gems"), std::to_string(lost.gems));
}

INSTANTIATE_TEST_SUITE_P(EitherChoice, GrantUnderAnUnansweredChoiceTest,
                         testing::Values(LostUpload{"Load cloud save", "PUT:", false, true, 1290},
                                         LostUpload{"Keep this device's save", "PUT:", false, true, 1290},
                                         LostUpload{"Load cloud save", "PUT:", true, false, 1290},
                                         LostUpload{"Keep this device's save", "PUT:", true, false, 70}));

TEST_F(CloudSaveTest, AnOrderPaidWhileThePlayerChoosesIsGrantedOnceOverTheCloudSave) {
  PlayElsewhere();
  Launch();
  const services::Purchase order{.product = {.id = "offer_starter", .currency = "USD"}, .transaction_id = "T-1"};
  ASSERT_EQ(App::IAP()->ProcessPurchase(order), services::PurchaseHandling::Complete);
  const int granted = App::Game()->Gems() - 30;
  const int tickets = App::Game()->Tickets();
  const auto earn_events = [] {
    return std::ranges::count(AnalyticsEvents("earn_virtual_currency"), Json("IAP_offer_starter"),
                              [](const Json& event) { return Member(event, "source_id"); });
  };
  const auto earned = earn_events();
  ASSERT_GT(earned, 0);
  game.Tap("@PopupPurchaseConfirm/Ok");
  Choose("Load cloud save");
  EXPECT_EQ(App::Game()->Gems(), 1250 + granted);
  EXPECT_EQ(App::Game()->Tickets(), tickets);
  // The earnings were reported when they were first granted.
  EXPECT_EQ(earn_events(), earned);
  EXPECT_TRUE(App::Game()->StarterOfferPurchased());
  EXPECT_EQ(App::Game()->IAPPurchaseCount(), 1);
  EXPECT_FLOAT_EQ(App::Game()->IAPTotalPurchaseValue(), 2.99f);

  // A kill came before the store heard that the order was granted, so it reports the order again.
  Launch();
  EXPECT_EQ(App::IAP()->ProcessPurchase(order), services::PurchaseHandling::Complete);
  EXPECT_EQ(App::Game()->Gems(), 1250 + granted);
}

// As after a reinstall: this device's save lacks an order that the store reports again, and that the account's cloud
// save, written after its grant, lists. Another order, which the cloud's save lacks, is kept over it.
TEST_F(CloudSaveTest, AnOrderThatTheCloudSaveListsIsNotGrantedAgainOverIt) {
  PlayElsewhere();
  SetCloud("$uid/prefs/grantedorders", R"("T-1@0")");
  SetCloud("$uid/status/purchasecount", R"("1")");
  Launch();
  const auto report = [](std::string transaction) {
    return App::IAP()->ProcessPurchase({.product = {.id = "gems1", .currency = "USD"}, .transaction_id = transaction});
  };
  ASSERT_EQ(report("T-1"), services::PurchaseHandling::Complete);
  ASSERT_EQ(report("T-2"), services::PurchaseHandling::Complete);
  EXPECT_EQ(App::Game()->Gems(), 110);
  for (int confirmation = 0; confirmation < 2; ++confirmation) {
    game.Tap("@PopupPurchaseConfirm/Ok");
    game.Wait(1s);
  }
  Choose("Load cloud save");
  EXPECT_EQ(App::Game()->Gems(), 1290);
  EXPECT_EQ(App::Game()->IAPPurchaseCount(), 2);

  Launch();
  EXPECT_EQ(report("T-1"), services::PurchaseHandling::Complete);
  EXPECT_EQ(report("T-2"), services::PurchaseHandling::Complete);
  EXPECT_EQ(App::Game()->Gems(), 1290);
}

TEST_F(CloudSaveTest, AClosetItemKeptOverTheCloudSaveIsWrittenTogetherWithTheOtherGrants) {
  PlayElsewhere();
  Launch();
  test::MountBook();
  GameItem daywear(GameItemType::daywear, 1);
  daywear.seasons = {"highward_1"};
  App::Game()->ItemAdd(daywear, "REWARDQUEST");
  App::Game()->ItemAdd(GameItem(GameItemType::gems, 40), "REWARDQUEST");
  App::Game()->Save();
  ASSERT_TRUE(App::Game()->ClosetItem_Owned(ClosetSection::daywear, "daywear.5", "highward_1"));

  // What a kill in the midst of taking the cloud's save would leave on the disk.
  const Tracked listener;
  std::optional<Json> on_disk;
  Game::OnGemsChange.Subscribe(&listener, [&](int) {
    if (!on_disk) on_disk = PlayerFile::Read(Game::SAVEGAME_ENCRYPTED_FILE);
  });
  Choose("Load cloud save");
  EXPECT_EQ(App::Game()->Gems(), 1290);
  EXPECT_TRUE(App::Game()->ClosetItem_Owned(ClosetSection::daywear, "daywear.5", "highward_1"));
  ASSERT_TRUE(on_disk);
  // Still the device's save, which holds the grants and notes them for the cloud's.
  EXPECT_EQ(AsText(Member(Member(*on_disk, "status"), "gems")), "70");
  EXPECT_NE(AsText(Member(Member(*on_disk, "prefs"), "unsettledgrants")).value_or(""), "");
}

TEST_F(CloudSaveTest, AnUploadOverAnotherDevicesSaveStopsAndAsksAndTheGrantGoesWithTheCloudSave) {
  PlayElsewhere();
  App::Game()->ItemAdd(GameItem(GameItemType::gems, 40), "REWARDQUEST");
  App::Game()->Save();
  game.Wait(2s);
  EXPECT_EQ(Cloud("$uid/status/gems"), "1250");
  ASSERT_TRUE(IsVisible("@PopupCloud/Cloud"));
  EXPECT_EQ(App::Game()->Gems(), 70);

  Choose("Load cloud save");
  EXPECT_EQ(App::Game()->Gems(), 1290);
  game.Wait(2s);
  EXPECT_EQ(Cloud("$uid/status/gems"), "1290");
}

// Whether the upload that holds the grant is answered, or arrives with its answer lost, which leaves its note here.
class GrantThatTheCloudHoldsTest : public CloudSaveTest, public testing::WithParamInterface<bool> {};

TEST_P(GrantThatTheCloudHoldsTest, IsNotGrantedAgainOverALaterSave) {
  const bool answered = GetParam();
  if (!answered) {
    Http::SetInterceptor([](const HttpRequest& request) -> std::optional<HttpResponse> {
      if (request.method != "PUT") return std::nullopt;
      services::Get<EmbeddedBackend>().Handle(request);
      return HttpResponse::Failed(HttpFailure::Connection, "The connection dropped");
    });
  }
  App::Game()->ItemAdd(GameItem(GameItemType::gems, 40), "REWARDQUEST");
  App::Game()->Save();
  game.Wait(2s);
  Http::SetInterceptor({});
  ASSERT_EQ(Cloud("$uid/status/gems"), "70");
  // Another device took that save and played on.
  TakeALaterSaveFromElsewhere();
}

INSTANTIATE_TEST_SUITE_P(AnsweredOrNot, GrantThatTheCloudHoldsTest, testing::Bool());

TEST_F(CloudSaveTest, AResumeAfterAnotherDeviceHasPlayedAsks) {
  game.Pause();
  PlayElsewhere();
  game.Resume();
  game.Wait(2s);
  EXPECT_TRUE(IsVisible("@PopupCloud/Cloud"));
  Earn(31);
  EXPECT_EQ(Cloud("$uid/status/gems"), "1250");
}

TEST_F(CloudSaveTest, KeepingThisDevicesSaveDoesNotWriteOverASaveSentWhileThePlayerChose) {
  PlayElsewhere();
  Launch();
  ASSERT_TRUE(IsVisible("@PopupCloud/Cloud"));
  SetCloud("$uid/status/gems", R"("1300")");
  SetCloud("$uid/progress/timestamp", R"("1900000005")");
  SetCloud("$uid/progress/saveid", R"("later")");
  Choose("Keep this device's save");
  EXPECT_EQ(Cloud("$uid/status/gems"), "1300");
  EXPECT_TRUE(IsVisible("@PopupCloud/Cloud"));
  Choose("Keep this device's save");
  EXPECT_EQ(Cloud("$uid/status/gems"), "30");
}

TEST_F(CloudSaveTest, AFailedUpdateTravelsWithTheNextAndNewerValuesWin) {
  FailRequests("PUT:");
  App::Game()->SetTickets(1);
  App::GetNarrativeVars()->SetEpisodeVar(4, 12, "$met", "yes");
  App::GetNarrativeVars()->Save();
  FirebaseManager::SaveLevelNarrativeVars(4, 12, {{"*met", "yes"}});
  Earn(31);
  ASSERT_EQ(Cloud("$uid/status/gems"), "30");
  EXPECT_FALSE(AnalyticsEvents("exception_saving").empty());
  EXPECT_TRUE(Logged("--- Error saving in Firebase (Dictionary)"));

  FailRequests("");
  Earn(32);
  EXPECT_EQ(Cloud("$uid/status/gems"), "32");
  EXPECT_EQ(Cloud("$uid/status/tickets"), "1");
  EXPECT_EQ(Cloud("$uid/vars/04/012/*met"), "yes");
}

TEST_F(CloudSaveTest, NothingIsUploadedWhileTheSavesAreInConflict) {
  PlayElsewhere();
  const Json before = Cloud("$uid");
  Launch();
  ASSERT_TRUE(IsVisible("@PopupCloud/Cloud"));
  Earn(7);
  FirebaseManager::SaveLevelNarrativeVars(1, 1, {{"*met", "yes"}});
  game.Wait(1s);
  EXPECT_EQ(Cloud("$uid"), before);
}

TEST_F(CloudSaveTest, NothingIsUploadedAfterAFailedCheck) {
  PlayElsewhere();
  const Json before = Cloud("$uid");
  FailRequests("/progress.json");
  Launch();
  Earn(7);
  EXPECT_EQ(Cloud("$uid"), before);
}

// As on a full disk: a kill now would leave the older save here.
TEST_F(CloudSaveTest, KeepingThisDevicesSaveUploadsItOnlyOnceItIsOnTheDisk) {
  PlayElsewhere();
  Launch();
  const Path services = Platform::Current().Folders().Services();
  SetWriteHook([&](WriteStep step, const Path& target, std::size_t) {
    const Path relative = target.lexically_normal().lexically_relative(services);
    const bool outside_the_game = !relative.empty() && *relative.begin() != "..";
    return outside_the_game || (step != WriteStep::File && step != WriteStep::Record);
  });
  Choose("Keep this device's save");
  EXPECT_EQ(Cloud("$uid/status/gems"), "1250");

  SetWriteHook({});
  game.Wait(3s);
  EXPECT_EQ(Cloud("$uid/status/gems"), "30");
  EXPECT_EQ(Cloud("$uid/progress/timestamp"), std::to_string(App::Game()->TimestampLong()));
}

TEST_F(CloudSaveTest, NoTimestampFollowsAWholeUploadThatFailed) {
  const Json before = Cloud("$uid/progress/timestamp");
  FailRequests("PUT:");
  Earn(40);
  ClearLog();
  Launch();
  ASSERT_TRUE(Logged("--- ↑ Overwrite Remote"));
  Earn(41);
  EXPECT_EQ(Cloud("$uid/progress/timestamp"), before);
}

TEST_F(CloudSaveTest, AWholeUploadAtLaunchWaitsUntilTheSaveIsOnTheDisk) {
  const Json before = Cloud("$uid/progress");
  FailRequests("PUT:");
  Earn(40);
  FailRequests("");
  // The disk takes no file of the game's own; the stand-ins, which are the world outside, write on.
  SetWriteHook([](WriteStep step, const Path& target, std::size_t) {
    const Path relative = target.lexically_normal().lexically_relative(Platform::Current().Folders().Services());
    return (step != WriteStep::File && step != WriteStep::Record) || (!relative.empty() && *relative.begin() != "..");
  });
  ClearLog();
  Launch();
  EXPECT_TRUE(Logged("--- ↑ Overwrite Remote"));
  EXPECT_FALSE(PlayerFile::Written(Game::SAVEGAME_ENCRYPTED_FILE));
  EXPECT_EQ(Cloud("$uid/progress"), before);
  SetWriteHook({});
  game.Wait(3s);
  EXPECT_TRUE(PlayerFile::Written(Game::SAVEGAME_ENCRYPTED_FILE));
  EXPECT_EQ(Cloud("$uid/progress/timestamp"), Json(App::Game()->Timestamp()));
  EXPECT_EQ(Cloud("$uid/status/gems"), Json("40"));
}

// A first launch without the remote initial values, which may write no save.
TEST_F(OnlineTest, NoWholeSaveIsUploadedBeforeTheSaveMayBeWritten) {
  Admin({"parameter", "set", "initial_values", ""});
  Launch();
  EXPECT_TRUE(Logged("--- ↑ Overwrite Remote"));
  ASSERT_FALSE(App::Game()->MayWrite());
  App::Game()->SetGems(75);
  game.Wait(2s);
  EXPECT_EQ(Cloud("$uid/progress"), Json());
  // The launch's popups have gone.
  App::Game()->CheckForInitialValues();
  game.Wait(2s);
  EXPECT_TRUE(PlayerFile::Written(Game::SAVEGAME_ENCRYPTED_FILE));
  EXPECT_EQ(Cloud("$uid/progress/timestamp"), Json(App::Game()->Timestamp()));
  // No starting gems came, so the 75 stay as they are: not counted again as though they were the starting gems.
  EXPECT_EQ(Cloud("$uid/status/gems"), Json("75"));
  EXPECT_EQ(App::Game()->Gems(), 75);
}

TEST_F(CloudSaveTest, AWholeUploadCutOffAfterItsFirstWriteLeavesTheVariablesInTheCloud) {
  App::GetNarrativeVars()->SetEpisodeVar(1, 1, "$s01001_met", true);
  App::GetNarrativeVars()->Save();
  const Json vars = App::GetNarrativeVars()->GetFullCloudDictionary();
  ASSERT_FALSE(vars.empty());
  SetCloud("$uid", "null");
  int writes = 0;
  Http::SetInterceptor([&](const HttpRequest& request) -> std::optional<HttpResponse> {
    if ((request.method != "PUT" && request.method != "PATCH") || ++writes == 1) return std::nullopt;
    return HttpResponse::Failed(HttpFailure::Connection, "The game is gone");
  });
  Launch();
  Http::SetInterceptor({});
  ASSERT_GE(writes, 1);
  EXPECT_EQ(Cloud("$uid/status/gems"), "30");
  EXPECT_EQ(Cloud("$uid/vars"), vars);
}

TEST_F(CloudSaveTest, AnIncompatibleCloudSaveIsNotTakenAndTheOverlayGoes) {
  PlayElsewhere();
  SetCloud("$uid/progress/version", R"("0")");
  Launch();
  Choose("Load cloud save");
  EXPECT_EQ(App::Game()->Gems(), 30);
  EXPECT_EQ(Cloud("$uid/status/gems"), "1250");
  EXPECT_FALSE(App::IsLoading());
}

TEST_F(CloudSaveTest, TakingTheCloudSaveAtLaunchDropsTheOldAutosaves) {
  ASSERT_TRUE(App::SaveText("Autosave_highward_1.json", {"Data"}, "{}"));
  SetCloud("$uid/progress/adminoverwrite", "true");
  Launch();
  EXPECT_FALSE(App::LoadText("Autosave_highward_1.json", {"Data"}));
}

TEST_F(CloudSaveTest, TheChoiceAfterAnAccountSwitchIsStillOwedAtTheNextLaunch) {
  SetOutcome("games.login", "robin");
  services::Get<services::GamesSignIn>().Authenticate();
  FirebaseManager::LinkGP("test:robin");
  game.Wait(2s);
  const std::string owner = FirebaseManager::PlayerId();
  const Json owners_save = Cloud(owner);

  FirebaseManager::SignOutDeveloper();
  Launch();
  App::Game()->SetGamesPlayed(5);
  Earn(7);
  FirebaseManager::LinkGP("test:robin");
  game.Wait(2s);
  ASSERT_EQ(FirebaseManager::PlayerId(), owner);

  Launch();
  EXPECT_EQ(Cloud(owner), owners_save);
}

// Answers the remote configuration's fetches only once released, as a slow network would.
class HeldRemoteConfig : public services::RemoteConfig {
 public:
  explicit HeldRemoteConfig(services::RemoteConfig& real) : real_(real) {}

  Future<services::Status> SetDefaults(Values defaults) override { return real_.SetDefaults(std::move(defaults)); }
  Future<services::FetchInfo> Fetch(Seconds) override { return fetched_.GetFuture(); }
  Future<bool> Activate() override { return real_.Activate(); }
  std::string GetString(std::string_view name) const override { return real_.GetString(name); }

  void Release() const { fetched_.Resolve({services::FetchStatus::Success}); }

 private:
  services::RemoteConfig& real_;
  Promise<services::FetchInfo> fetched_;
};

class BackendWithHeldConfig : public services::Backend {
 public:
  explicit BackendWithHeldConfig(std::shared_ptr<services::Backend> real)
      : real_(std::move(real)), config_(real_->RemoteConfig()) {}

  void Configure(services::BackendSettings settings) override { real_->Configure(std::move(settings)); }
  const services::BackendSettings& Settings() const override { return real_->Settings(); }
  Future<services::Status> CheckDependencies() override { return real_->CheckDependencies(); }
  services::Auth& Auth() override { return real_->Auth(); }
  services::TreeDatabase& Tree() override { return real_->Tree(); }
  services::Documents& Documents() override { return real_->Documents(); }
  services::RemoteConfig& RemoteConfig() override { return config_; }
  const HeldRemoteConfig& HeldConfig() const { return config_; }

 private:
  std::shared_ptr<services::Backend> real_;
  HeldRemoteConfig config_;
};

// The games-service account "robin" belongs to the user who played first; this device then plays as another, until
// linking that account moves it back to the owner.
class AccountSwitchTest : public CloudSaveTest {
 protected:
  AccountSwitchTest() {
    SetOutcome("games.login", "robin");
    services::Get<services::GamesSignIn>().Authenticate();
    FirebaseManager::LinkGP("test:robin");
    game.Wait(2s);
    owner = FirebaseManager::PlayerId();
    owners_save = Cloud(owner);
    FirebaseManager::SignOutDeveloper();
  }

  // The new user's check waits for the remote configuration.
  const HeldRemoteConfig& LaunchWithHeldConfig() {
    const auto backend = std::make_shared<BackendWithHeldConfig>(services::installed<services::Backend>);
    services::Install<services::Backend>(backend);
    Launch();
    Earn(7);
    return backend->HeldConfig();
  }

  void ExpectTheSwitchStillAsks() {
    EXPECT_TRUE(IsVisible("@PopupCloud/Cloud"));
    EXPECT_EQ(Prefs::GetString("cloud/switched_to"), owner);
    EXPECT_EQ(Cloud(owner), owners_save);
  }

  std::string owner;
  Json owners_save;
};

TEST_F(AccountSwitchTest, ACheckStillWaitingAtTheSwitchActsNeitherForTheNewUserNorForItsOwn) {
  const HeldRemoteConfig& config = LaunchWithHeldConfig();
  FirebaseManager::LinkGP("test:robin");
  game.Wait(2s);
  ASSERT_EQ(FirebaseManager::PlayerId(), owner);
  config.Release();
  game.Wait(2s);
  ExpectTheSwitchStillAsks();

  game.Tap("Load cloud save");
  game.Tap("@Yes");
  game.Wait(2s);
  EXPECT_EQ(App::Game()->Gems(), 30);
  EXPECT_FALSE(Prefs::HasKey("cloud/switched_to"));
}

TEST_F(AccountSwitchTest, ACheckEndingWhileTheSwitchSignsInLeavesTheSwitchItsOwnCheck) {
  const HeldRemoteConfig& config = LaunchWithHeldConfig();
  FirebaseManager::LinkGP("test:robin");
  ASSERT_TRUE(game.WaitUntil([] { return !Journalled("games.request_server_access").empty(); }));
  Http::SetCondition(NetworkCondition::Hang);
  ClearLog();
  config.Release();
  game.Wait(1s);
  ASSERT_TRUE(Logged("--- ↑ Overwrite Remote"));
  Http::SetCondition(NetworkCondition::On);
  game.Wait(3s);
  ASSERT_EQ(FirebaseManager::PlayerId(), owner);
  ExpectTheSwitchStillAsks();
}

TEST_F(AccountSwitchTest, APaymentWhileTheSwitchSignsInIsKeptOverTheCloudSave) {
  Launch();
  Earn(7);
  FirebaseManager::LinkGP("test:robin");
  ASSERT_TRUE(game.WaitUntil([] { return !Journalled("games.request_server_access").empty(); }));
  Http::SetCondition(NetworkCondition::Hang);
  const services::Purchase order{.product = {.id = "gems1", .currency = "USD"}, .transaction_id = "T-7"};
  ASSERT_EQ(App::IAP()->ProcessPurchase(order), services::PurchaseHandling::Complete);
  const int granted = App::Game()->Gems() - 7;
  ASSERT_GT(granted, 0);
  game.Tap("@PopupPurchaseConfirm/Ok");
  Http::SetCondition(NetworkCondition::On);
  game.Wait(3s);
  ASSERT_EQ(FirebaseManager::PlayerId(), owner);

  Choose("Load cloud save");
  EXPECT_EQ(App::Game()->Gems(), 30 + granted);
  Launch();
  EXPECT_EQ(Cloud(owner + "/status/gems"), std::to_string(30 + granted));
}

TEST_F(AccountSwitchTest, TheSwitchWithdrawsThePopupsOfTheCheckBeforeIt) {
  Launch();
  // This device plays on, so that its save is no longer the one that the switch finds.
  Earn(31);
  PlayElsewhere();
  Launch();
  game.Tap("Keep this device's save");
  ASSERT_TRUE(IsVisible("Are you sure?"));
  FirebaseManager::LinkGP("test:robin");
  game.Wait(2s);
  ASSERT_EQ(FirebaseManager::PlayerId(), owner);
  EXPECT_TRUE(IsVisible("@PopupCloud/Cloud"));

  game.Tap("Load cloud save");
  game.Tap("@Yes");
  game.Wait(2s);
  EXPECT_EQ(App::Game()->Gems(), 30);
  EXPECT_FALSE(PopupManager::ShowingPopup());
}

TEST_F(CloudSaveTest, ASaveBegunAfterTheOldOneWasLostDoesNotReplaceTheCloudsUnasked) {
  const Json before = Cloud("$uid");
  ASSERT_TRUE(App::SaveText("savegame.dat", {"Data"}, "damaged"));
  FailRequests("/progress.json");
  Launch();
  Earn(7);

  FailRequests("");
  Launch();
  EXPECT_TRUE(IsVisible("@PopupCloud/Cloud"));
  EXPECT_EQ(Cloud("$uid"), before);
}

TEST_F(CloudSaveTest, LostVariablesDoNotEraseTheCloudsUnasked) {
  SetCloud("$uid/vars/01/001", R"({"*met": "yes"})");
  FailRequests("PUT:");
  Earn(31);
  ASSERT_TRUE(App::SaveText("vars.dat", {"Data"}, "damaged"));
  Launch();
  EXPECT_EQ(Cloud("$uid/vars/01/001/*met"), "yes");
}

TEST_F(CloudSaveTest, AnOperatorsCopyOutlivesADownloadThatFailed) {
  SetCloud("$uid/status/gems", R"("300")");
  SetCloud("$uid/progress/adminoverwrite", "true");
  FailRequests(FirebaseManager::PlayerId() + ".json");
  Launch();
  Earn(7);
  EXPECT_EQ(Cloud("$uid/progress/adminoverwrite"), true);

  // The operator's replacement still happens, unasked, and only then does the flag go.
  FailRequests("");
  Launch();
  EXPECT_FALSE(PopupManager::ShowingPopup());
  EXPECT_EQ(App::Game()->Gems(), 300);
  EXPECT_EQ(Cloud("$uid/status/gems"), "300");
  EXPECT_TRUE(Cloud("$uid/progress/adminoverwrite").is_null());
}

TEST_F(CloudSaveTest, AnUploadWhoseAnswerWasLostIsNoConflict) {
  FailRequests("PUT:");
  Earn(31);
  SetCloud("$uid/progress/timestamp", DumpJson(Json(App::Game()->Timestamp())));
  SetCloud("$uid/progress/saveid", DumpJson(Json(App::Game()->SaveId())));
  Earn(32);

  FailRequests("");
  Launch();
  EXPECT_EQ(Cloud("$uid/status/gems"), "32");
}

TEST_F(CloudSaveTest, UnreadableVariablesDoNotKeepTheRestOfTheCloudSaveAway) {
  SetCloud("$uid/vars", R"("damaged")");
  SetCloud("$uid/status/gems", R"("300")");
  SetCloud("$uid/progress/adminoverwrite", "true");
  Launch();
  EXPECT_EQ(App::Game()->Gems(), 300);
}

TEST_F(CloudSaveTest, ANodeOfTheWrongShapeIsRefusedAndSupportsFlagStays) {
  SetCloud("$uid/status/gems", R"("300")");
  SetCloud("$uid/library", "[1, 2]");
  SetCloud("$uid/progress/adminoverwrite", "true");
  Launch();
  EXPECT_TRUE(Logged("The cloud savegame is refused, and this device keeps its own: its library is not a JSON object"));
  EXPECT_TRUE(IsVisible("Cloud save not loaded"));
  EXPECT_NE(App::Game()->Gems(), 300);
  EXPECT_EQ(Cloud("$uid/progress/adminoverwrite"), true);
  EXPECT_EQ(Cloud("$uid/library"), ParseJson("[1, 2]"));
}

TEST_F(CloudSaveTest, NothingHugeFindsItsWayIntoTheSave) {
  const std::string huge(5 << 20, 'a');
  Admin({"parameter", "set", "testab", huge});
  SetCloud("$uid/status/note", '"' + huge + '"');
  SetCloud("$uid/progress/adminoverwrite", "true");
  game.GetClock().Advance(4h);
  Launch();
  EXPECT_TRUE(Logged("testab is too large"));
  EXPECT_TRUE(Logged("too large to be taken; its largest record is status"));
  EXPECT_LT(DumpJson(App::Game()->Savegame()).size(), huge.size());
  // Nor onto the disk: only the backend's own database holds it.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Root())) {
    if (entry.is_regular_file() && !Contains(entry.path().string(), "/backend/")) {
      EXPECT_LT(entry.file_size(), huge.size()) << entry.path();
    }
  }
}

TEST_F(CloudSaveTest, NodesWithNumberedKeysSurviveTheRoundTrip) {
  SetCloud("$uid/prefs/variants", R"({"1": "_a", "2": "_b"})");
  ASSERT_TRUE(Cloud("$uid/prefs/variants").is_array());
  SetCloud("$uid/progress/adminoverwrite", "true");
  Launch();
  EXPECT_EQ(App::Game()->GetString("2", App::Game()->prefs() / "variants"), "_b");
}

}  // namespace

TEST_F(CloudSaveTest, AnUploadCarriesOnlyWhatASaveHasWritten) {
  App::Game()->SetTickets(1);
  Earn(31);
  ASSERT_EQ(Cloud("$uid/status/tickets"), "1");
  // Changed since that save, and not saved: it waits for the next one.
  App::Game()->SetTickets(3);
  App::GetNarrativeVars()->SetEpisodeVar(1, 2, "$s01002_met", true);
  FirebaseManager::SaveLevelNarrativeVars(1, 2, {});
  game.Wait(2s);
  EXPECT_EQ(Cloud("$uid/status/tickets"), "1");
  EXPECT_TRUE(Cloud("$uid/vars/01/002").is_null());
  App::GetNarrativeVars()->Save();
  Earn(32);
  EXPECT_EQ(Cloud("$uid/status/tickets"), "3");
  EXPECT_EQ(Cloud("$uid/vars/01/002/*s01002_met"), true);
}

TEST_F(CloudSaveTest, TheWheelsOwedPrizeStaysOnTheDeviceThatOwesIt) {
  App::Game()->SetSpinPrizeOwed("gems_5");
  Earn(31);
  EXPECT_TRUE(Cloud("$uid/status/spinprize").is_null());
  // A copy that an older version uploaded with another device's prize.
  SetCloud("$uid/status/spinprize", R"("lives_2")");
  PlayElsewhere();
  Launch();
  Choose("Load cloud save");
  EXPECT_EQ(App::Game()->SpinPrizeOwed(), "gems_5");
  EXPECT_EQ(App::Game()->Gems(), 1250);
}

TEST_F(CloudSaveTest, AnUploadWhileInStepReadsNothingAndGetsNoEcho) {
  Earn(31);
  std::vector<std::string> requests;
  Http::SetInterceptor([&](const HttpRequest& request) -> std::optional<HttpResponse> {
    if (Contains(request.url, "/" + FirebaseManager::PlayerId() + ".json")) {
      requests.push_back(request.method + (Contains(request.url, "print=silent") ? " silent" : ""));
    }
    return std::nullopt;
  });
  Earn(32);
  Launch();
  Earn(33);
  Http::SetInterceptor({});
  // Each save that goes up is one write; the launch's may add one of its own.
  EXPECT_GE(requests.size(), 2u);
  EXPECT_EQ(std::ranges::count(requests, "PUT silent"), std::ssize(requests)) << Join(requests, ", ");
  EXPECT_EQ(Cloud("$uid/status/gems"), "33");
}

// Databases differ in how they answer a conditional write: with or without content, with or without the tags.
class ConditionalAnswerTest : public CloudSaveTest, public testing::WithParamInterface<int> {};

TEST_P(ConditionalAnswerTest, AWriteAnsweredWithoutATagCountsAsWrittenAndTheNextReadsFirst) {
  std::vector<std::string> methods;
  Http::SetInterceptor([&](const HttpRequest& request) -> std::optional<HttpResponse> {
    if (!Contains(request.url, "/" + FirebaseManager::PlayerId() + ".json")) return std::nullopt;
    methods.push_back(request.method);
    if (request.method != "PUT") return std::nullopt;
    HttpResponse answer = services::Get<EmbeddedBackend>().Handle(request);
    std::erase_if(answer.headers, [](const auto& header) { return header.first == "ETag"; });
    if (GetParam() == 200) answer = {.status = 200, .body = request.body};
    return answer;
  });
  Earn(31);
  Earn(32);
  Http::SetInterceptor({});
  EXPECT_EQ(methods, (std::vector<std::string>{"PUT", "GET", "PUT"}));
  EXPECT_EQ(Cloud("$uid/status/gems"), "32");
  EXPECT_TRUE(AnalyticsEvents("exception_saving").empty());
}

INSTANTIATE_TEST_SUITE_P(NoContentOrEcho, ConditionalAnswerTest, testing::Values(204, 200));

// Taken as written, a portal's page would make the next upload find its own last save as another device's.
TEST_F(CloudSaveTest, ACaptivePortalsPageIsNoAcknowledgement) {
  bool portal = true;
  Http::SetInterceptor([&](const HttpRequest& request) -> std::optional<HttpResponse> {
    if (request.method != "PUT" || !std::exchange(portal, false)) return std::nullopt;
    return HttpResponse{.status = 200, .body = "<html><body>Sign in to use this network</body></html>"};
  });
  Earn(31);
  EXPECT_EQ(Cloud("$uid/status/gems"), "30");
  Earn(32);
  Http::SetInterceptor({});
  EXPECT_FALSE(PopupManager::ShowingPopup());
  EXPECT_EQ(Cloud("$uid/status/gems"), "32");
}

// A refusal that names neither the node nor its tag: the stored tag goes, even when the read that follows fails, so
// that no later launch writes on it again.
TEST_F(CloudSaveTest, ARefusalWithoutTheNodeForgetsTheTagAndReadsTheNode) {
  std::vector<std::string> methods;
  int refusals = 0;
  bool fail_read = false;
  Http::SetInterceptor([&](const HttpRequest& request) -> std::optional<HttpResponse> {
    if (!Contains(request.url, "/" + FirebaseManager::PlayerId() + ".json")) return std::nullopt;
    methods.push_back(request.method);
    if (request.method == "PUT" && refusals > 0 && refusals--) return HttpResponse{.status = 412};
    if (request.method == "GET" && std::exchange(fail_read, false)) return HttpResponse{.status = 503};
    return std::nullopt;
  });
  refusals = 1;
  Earn(31);
  EXPECT_EQ(methods, (std::vector<std::string>{"PUT", "GET", "PUT"}));
  EXPECT_EQ(Cloud("$uid/status/gems"), "31");

  methods.clear();
  refusals = 1;
  fail_read = true;
  Earn(32);
  EXPECT_EQ(methods, (std::vector<std::string>{"PUT", "GET"}));
  EXPECT_EQ(Prefs::GetString("cloud/tag/" + FirebaseManager::PlayerId()), "");
  Http::SetInterceptor({});
  Launch();
  Earn(33);
  EXPECT_EQ(Cloud("$uid/status/gems"), "33");
  EXPECT_FALSE(Logged("The reply is not in the expected form"));
}

// A database may still take the token of an account deleted elsewhere: a node gone where a save was is not written
// back until the sign-in service has said that the account stands.
TEST_F(CloudSaveTest, AVanishedNodeIsWrittenAgainOnlyOnceTheAccountIsConfirmed) {
  SetCloud("$uid", "null");
  FailRequests("accounts:lookup");
  Earn(31);
  EXPECT_TRUE(Cloud("$uid").is_null());
  ASSERT_TRUE(IsVisible("Unable to sync server data."));
  FailRequests("");
  game.PressKey(Key::Back);
  game.Wait(3s);
  EXPECT_EQ(Cloud("$uid/status/gems"), "31");
}

// What others keep in the node: an operator's note, and a tester's upload from this device.
TEST_F(CloudSaveTest, WhatOthersKeepInTheNodeOutlivesThePlayersSavesAndRelaunches) {
  SetCloud("$uid/support/ticket", R"({"id": "T-1"})");
  ASSERT_TRUE(FirebaseManager::SaveCloud({{"/debug/debugProgress", R"({"step": 3})"}}));
  game.Wait(2s);
  EXPECT_EQ(Cloud("$uid/debug/debugProgress"), R"({"step": 3})");
  Earn(31);
  Launch();
  Earn(32);
  Launch();
  SetCloud("$uid/support/ticket/state", R"("closed")");
  Earn(33);
  EXPECT_EQ(Cloud("$uid/status/gems"), "33");
  EXPECT_EQ(Cloud("$uid/support/ticket"), ParseJson(R"({"id": "T-1", "state": "closed"})"));
  EXPECT_EQ(Cloud("$uid/debug/debugProgress"), R"({"step": 3})");
  // A node that the saved game gains must be one that the save owns, or no upload would carry it.
  for (const auto& [key, value] : App::Game()->WrittenSavegame().items()) EXPECT_TRUE(SaveOwns(key)) << key;
}

// The refused write brought the other save whole, with its tag: the choice needs no second copy of it.
class ConflictAfterARefusalTest : public CloudSaveTest, public testing::WithParamInterface<const char*> {};

TEST_P(ConflictAfterARefusalTest, MovesTheNodeAtMostTwice) {
  PlayElsewhere();
  std::vector<std::string> requests;
  Http::SetInterceptor([&](const HttpRequest& request) -> std::optional<HttpResponse> {
    const std::string path = Url::Parse(request.url).path;
    if (path.starts_with("/" + FirebaseManager::PlayerId())) requests.push_back(request.method + " " + path);
    return std::nullopt;
  });
  App::Game()->ItemAdd(GameItem(GameItemType::gems, 40), "REWARDQUEST");
  App::Game()->Save();
  game.Wait(2s);
  ASSERT_TRUE(IsVisible("@PopupCloud/Cloud"));
  Choose(GetParam());
  game.Wait(2s);
  Http::SetInterceptor({});
  const std::string node = "/" + FirebaseManager::PlayerId() + ".json";
  EXPECT_EQ(requests, (std::vector<std::string>{"PUT " + node, "GET /" + FirebaseManager::PlayerId() + "/progress.json",
                                                "PUT " + node}))
      << Join(requests, ", ");
  EXPECT_EQ(Cloud("$uid/status/gems"), std::string_view(GetParam()) == "Load cloud save" ? "1290" : "70");
}

INSTANTIATE_TEST_SUITE_P(EitherChoice, ConflictAfterARefusalTest,
                         testing::Values("Load cloud save", "Keep this device's save"));

}  // namespace tidemates
