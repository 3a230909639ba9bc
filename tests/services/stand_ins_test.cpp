#include "engine/async/time.h"
#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "services/ads/stand_in_ads.h"
#include "services/analytics/stand_in_analytics.h"
#include "services/attribution/stand_in_attribution.h"
#include "services/browser/browser.h"
#include "services/notifications/stand_in_notifications.h"
#include "services/push/stand_in_push.h"
#include "services/review/review.h"
#include "services/service_fixture.h"
#include "services/share/share.h"
#include "services/social/stand_in_sign_ins.h"
#include "services/state_file.h"
#include "services/store/stand_in_store.h"
#include "services/store/test_prices.h"
#include "services/support/support_desk.h"
#include "support/temp_folder.h"

namespace tidemates::services {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;

// A second stand-in object of a kind plays the part of the next launch.
class StandInsTest : public ServiceTest, public Tracked, public StoreListener {
 protected:
  // What was heard since the last call, after a moment's wait.
  std::vector<std::string> Heard() {
    game.Wait(0.5s);
    // The list is handed over and left empty, so an exact match in a test cannot trip over events
    // that an earlier step already checked.
    return std::exchange(heard, {});
  }
  template <class... Args>
  void Listen(Event<Args...>& event, std::string name) {
    // The name is copied into the handler, which outlives this call. The event's arguments are
    // dropped, since the tests compare names and their order.
    event.Subscribe(this, [this, name](Args...) { heard.push_back(name); });
  }
  // Counts over the whole journal, so numbers add up within a test unless the journal is cleared
  // in between.
  static std::ptrdiff_t Journalled(std::string_view event) {
    return std::ranges::count_if(Desk().journal.Read(), [&](const Json& entry) { return entry["event"] == event; });
  }

  void OnInitialized() override {}
  void OnInitializeFailed(StoreInitFailure reason, const std::string&) override { heard.push_back(EnumName(reason)); }
  void OnPurchaseFailed(const Product&, PurchaseFailure reason) override { heard.push_back(EnumName(reason)); }
  void OnDeferredPurchase(const Product&) override { heard.push_back("deferred"); }
  // Kept apart from heard and not emptied by Heard, so a test can tell that an order was processed
  // and yet not finished.
  void OnPurchaseFinished(const Purchase& purchase) override { finished.push_back(purchase.transaction_id); }
  PurchaseHandling ProcessPurchase(const Purchase& purchase) override {
    // An order still awaiting payment is noted without its id, so a test can tell it from the paid
    // report that follows later.
    heard.push_back(purchase.deferred ? "unpaid" : purchase.transaction_id);
    return handling;
  }

  // Replaces the installed store with a new object that reads the saved state, then gives it two
  // frames to start. A reference from an earlier call belongs to the replaced store, so later
  // steps fetch the store anew. Just gems1 is registered here, which leaves gems2 unknown until it
  // is fetched.
  Store& LaunchStore() {
    Install<Store>(std::make_shared<StandInStore>());
    services::Get<Store>().Initialize({"gems1"}, {this, this});
    game.Step(2);
    return services::Get<Store>();
  }

  std::vector<std::string> heard;
  std::vector<std::string> finished;
  PurchaseHandling handling = PurchaseHandling::Complete;
};

TEST_F(StandInsTest, AdsAskForConsentOnceBeforeTheyStart) {
  StandInAds first;
  Listen(first.initialized, "started");
  first.SetSdkKey("secret-key");
  first.Initialize({"unit"});
  EXPECT_THAT(Heard(), IsEmpty());
  // The consent sheet swallows Back: the game does not see the key, and the question stays open,
  // as the tap on Accept shows.
  game.PressKey(Key::Back);
  EXPECT_FALSE(Input::KeyPressed(Key::Back));
  EXPECT_THAT(Heard(), IsEmpty());
  game.Tap("Accept");
  EXPECT_THAT(Heard(), ElementsAre("started"));

  // The second object finds the stored consent and starts without a tap.
  StandInAds second;
  Listen(second.initialized, "started");
  second.Initialize({"unit"});
  EXPECT_THAT(Heard(), ElementsAre("started"));
  EXPECT_THAT(DumpJson(Desk().journal.Read()), testing::Not(HasSubstr("secret-key")));
}

TEST_F(StandInsTest, ARewardedAdRaisesItsEventsInOrder) {
  Ads& ads = services::Get<Ads>();
  Listen(ads.rewarded.load_failed, "no fill");
  Listen(ads.rewarded.display_failed, "failed");
  Listen(ads.rewarded.displayed, "displayed");
  Listen(ads.rewarded.revenue_paid, "revenue");
  Listen(ads.rewarded.rewarded, "reward");
  Listen(ads.rewarded.hidden, "hidden");
  const auto show = [&] {
    ads.Load(AdFormat::Rewarded, "unit");
    game.Step(2);
    ads.Show(AdFormat::Rewarded, "unit");
    // Showing uses up the loaded ad, also when the display fails, so every round has to load
    // again.
    EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded, "unit"));
  };

  show();
  game.Tap("@First");  // Still counting down.
  game.Tap("Claim reward");
  EXPECT_THAT(Heard(), ElementsAre("displayed", "revenue", "reward", "hidden"));
  show();
  // Leaving early costs the player the reward, but the ad was displayed, so its revenue is still
  // reported.
  game.Tap("Close early");
  EXPECT_THAT(Heard(), ElementsAre("displayed", "revenue", "hidden"));
  Desk().outcomes.Set("ads.show", "display_failure");
  show();
  EXPECT_THAT(Heard(), ElementsAre("failed"));
  // The display outcome is put back first, so the failure below comes from showing an ad that was
  // never loaded.
  Desk().outcomes.Set("ads.show", "watch");
  Desk().outcomes.Set("ads.load", "no_fill");
  show();
  EXPECT_THAT(Heard(), ElementsAre("no fill", "failed"));
}

TEST_F(StandInsTest, APurchaseIsReportedUntilTheGameCompletesIt) {
  // Pending means the game has taken note of the order but not completed it. The store then
  // refuses a second purchase of the product and, at the next launch, reports the first again
  // under the same id.
  handling = PurchaseHandling::Pending;
  Store& store = LaunchStore();
  store.InitiatePurchase("gems1");
  game.Tap("Buy");
  EXPECT_THAT(Heard(), ElementsAre(MatchesRegex("TEST-[0-9a-f]{12}-000001")));
  store.InitiatePurchase("gems1");
  EXPECT_THAT(Heard(), ElementsAre("ExistingPurchasePending"));

  handling = PurchaseHandling::Complete;
  LaunchStore();
  EXPECT_THAT(Heard(), ElementsAre(MatchesRegex("TEST-[0-9a-f]{12}-000001")));
  // The launch before completed the order, so this one has nothing left to report.
  LaunchStore();
  EXPECT_THAT(Heard(), IsEmpty());
}

// The store says when it has finished an order, and a lost finish leaves the order to be reported again. The install's
// identity lives in the store's own state, so a store without it is another install.
TEST_F(StandInsTest, AFinishedOrderIsToldAndALostFinishIsReportedAgain) {
  Store& store = LaunchStore();
  const std::string install = store.InstallId();
  EXPECT_THAT(install, MatchesRegex("[0-9a-f]{12}"));
  store.InitiatePurchase("gems1");
  game.Tap("Buy");
  const std::vector<std::string> first = Heard();
  ASSERT_EQ(first.size(), 1U);
  EXPECT_THAT(first.front(), HasSubstr(install));
  EXPECT_THAT(finished, ElementsAre(first.front()));
  EXPECT_TRUE(store.Finished(first.front()));
  EXPECT_FALSE(store.Finished("TEST-000000000000-000001"));

  // The game processes this order as usual, but the finish is lost: OnPurchaseFinished stays
  // silent, so finished still holds just the first order.
  Desk().outcomes.Set("store.finish", "lost");
  store.InitiatePurchase("gems1");
  game.Tap("Buy");
  const std::vector<std::string> second = Heard();
  ASSERT_EQ(second.size(), 1U);
  EXPECT_EQ(finished.size(), 1U);
  EXPECT_FALSE(store.Finished(second.front()));
  // Has to be set before the relaunch, during which the order is reported again and this time
  // finished. The first order does not come back.
  Desk().outcomes.Set("store.finish", "succeed");
  EXPECT_EQ(LaunchStore().InstallId(), install);
  EXPECT_THAT(Heard(), ElementsAre(second.front()));
  EXPECT_TRUE(services::Get<Store>().Finished(second.front()));

  // Deleting the state plays a reinstall: the store makes a new identity and no longer knows the
  // orders finished under the old one.
  std::filesystem::remove(Desk().folder / "store.json");
  EXPECT_NE(LaunchStore().InstallId(), install);
  EXPECT_FALSE(services::Get<Store>().Finished(second.front()));
}

// Two devices, or a reinstall, never make the same order: a second one would be taken for one already granted.
TEST_F(StandInsTest, OrderIdsNeverRepeatAcrossInstalls) {
  const auto first_order = [this] {
    LaunchStore().InitiatePurchase("gems1");
    game.Tap("Buy");
    const std::vector<std::string> ids = Heard();
    // Removing the state makes the next call start as a new install. Its counter begins at 000001
    // again, so the twelve hex digits are what keeps the two ids apart.
    std::filesystem::remove(Desk().folder / "store.json");
    return ids;
  };
  const std::vector<std::string> one = first_order();
  EXPECT_THAT(one, ElementsAre(MatchesRegex("TEST-[0-9a-f]{12}-000001")));
  EXPECT_NE(first_order(), one);
}

TEST_F(StandInsTest, ADeferredPurchaseIsPaidLater) {
  LaunchStore().InitiatePurchase("gems1");
  game.Tap("Pay later");
  EXPECT_THAT(Heard(), ElementsAre("deferred"));
  // Although the handler answers Complete, an unpaid order is not closed by it: the order returns
  // with its id once the deferral has passed.
  LaunchStore();
  EXPECT_THAT(Heard(), ElementsAre("unpaid"));
  game.GetClock().Advance(StandInStore::kDeferral);
  EXPECT_THAT(Heard(), ElementsAre(MatchesRegex("TEST-[0-9a-f]{12}-000001")));
}

TEST_F(StandInsTest, APurchaseFailsWithAReason) {
  Store& store = LaunchStore();
  // LaunchStore registered gems1 alone, so gems2 cannot be bought until FetchAdditionalProducts
  // has added it.
  store.InitiatePurchase("gems2");
  EXPECT_THAT(Heard(), ElementsAre("ProductUnavailable"));
  Await(store.FetchAdditionalProducts({"gems2"})).Value();
  store.InitiatePurchase("gems2");
  game.Wait(0.5s);
  game.PressKey(Key::Back);
  EXPECT_THAT(Heard(), ElementsAre("UserCancelled"));

  Desk().outcomes.Set("store.purchase", "PaymentDeclined");
  store.InitiatePurchase("gems2");
  EXPECT_THAT(Heard(), ElementsAre("PaymentDeclined"));
  Desk().outcomes.Set("store.start", "PurchasingUnavailable");
  LaunchStore();
  EXPECT_THAT(Heard(), ElementsAre("PurchasingUnavailable"));
  // An unknown outcome is refused when it is set, so a typing error cannot leave a test running on
  // the default behaviour.
  EXPECT_THROW(Desk().outcomes.Set("store.start", "mistyped"), std::invalid_argument);
}

TEST(TestPricesTest, FollowTheRegion) {
  // The prefix before the last dot does not matter: this is the same product as plain gems3. A
  // region without prices of its own, such as ZZ, falls back to dollars.
  EXPECT_EQ(PricedProduct("com.example.gems3", "US").price_text, "$9.99");
  EXPECT_EQ(PricedProduct("gems3", "DE").price_text, "10,99 €");
  EXPECT_EQ(PricedProduct("gems3", "JP").price_text, "¥1500");
  EXPECT_EQ(PricedProduct("gems3", "ZZ").currency, "USD");
}

TEST_F(StandInsTest, PushWaitsForConsentGivesItsTokenLateAndKeepsTags) {
  StandInPush push;
  push.SetConsentRequired(true);
  // Added before consent, this tag is dropped and not queued: it is missing from the tags read at
  // the end.
  push.AddTag("early", "1");
  push.SetConsentGiven(true);
  push.Initialize("app");
  push.AddTag("gems", "1");
  push.AddTags({{"gems", "2"}, {"payer", "True"}});
  game.Wait(1s);
  EXPECT_EQ(push.Token(), "");
  game.Wait(StandInPush::kTokenDelay);
  EXPECT_NE(push.Token(), "");
  // A new object that was never initialized reads the tags from saved state. For gems the later
  // value, 2, has replaced 1.
  EXPECT_EQ(StandInPush().GetTags(), (Push::Tags{{"gems", "2"}, {"payer", "True"}}));
}

// A report sent again after a kill, from the outbox, carries the id it had: a service that took it drops the copy, also
// a new instance of it, as after a launch. The push service keeps the id with the tags, so a failed save keeps
// neither and the report is to come again.
TEST_F(StandInsTest, AReportThatComesAgainIsDropped) {
  // This object is gone before the next is made, so the id r1 has to be recognised from saved
  // state. Of the three calls, r1 and r2 leave one line each.
  StandInAnalytics().LogEvent("purchase", {{"value", 1}}, "r1");
  StandInAnalytics analytics;
  analytics.LogEvent("purchase", {{"value", 1}}, "r1");
  analytics.LogEvent("purchase", {{"value", 1}}, "r2");
  EXPECT_EQ(Journalled("analytics.event"), 2);

  StandInAttribution attribution;
  for (int twice = 0; twice < 2; ++twice) {
    attribution.SendEvent("app_opened", {}, "r3");
    attribution.LogAdRevenue({.network = "mock", .revenue = 0.01}, {}, "r4");
  }
  EXPECT_EQ(Journalled("attribution.event"), 1);
  EXPECT_EQ(Journalled("attribution.ad_revenue"), 1);

  StandInPush push;
  push.Initialize("app");
  ASSERT_TRUE(push.Send("r5", {{"gems", "90"}}, {{"home_screen_visit", "true"}}));
  // A dropped copy still counts as sent, so the caller can stop repeating it. Its tags are
  // ignored: gems stays at 90 and does not become 95.
  EXPECT_TRUE(StandInPush().Send("r5", {{"gems", "95"}}, {}));
  EXPECT_EQ(StandInPush().GetTags(), (Push::Tags{{"gems", "90"}}));
  // The hook makes every write fail. It is removed before the retry, which succeeds under the same
  // id because the failed attempt did not record r6.
  SetWriteHook([](WriteStep, const Path&, std::size_t) { return false; });
  EXPECT_FALSE(push.Send("r6", {{"gems", "100"}}, {}));
  SetWriteHook({});
  EXPECT_EQ(push.GetTags(), (Push::Tags{{"gems", "90"}}));
  EXPECT_TRUE(push.Send("r6", {{"gems", "100"}}, {}));
  EXPECT_EQ(StandInPush().GetTags(), (Push::Tags{{"gems", "100"}}));
  // The two lines are from r5 and r6; the copy and the failed attempt left none. Of the accepted
  // reports, r5 alone carried a trigger.
  EXPECT_EQ(Journalled("push.add_tags"), 2);
  EXPECT_EQ(Journalled("push.add_trigger"), 1);
}

// A stop after the push service kept a report's tags and before its journal lines were written leaves both to the
// next launch, which writes the lines, once: the journal and the tags tell of the same reports.
TEST_F(StandInsTest, APushReportsJournalLinesFollowItsTagsAfterAStop) {
  StandInPush push;
  push.Initialize("app");
  // The journal cannot be written, as if the process had stopped there.
  const Path journal = Platform::Current().Folders().Journal();
  Desk().journal.Clear();
  // A directory in the journal's place makes writing to that path fail. The journal is cleared
  // first, since create_directory returns false for a path that is taken.
  ASSERT_TRUE(std::filesystem::create_directory(journal));
  ASSERT_TRUE(push.Send("r7", {{"gems", "90"}}, {{"home_screen_visit", "true"}}));
  std::filesystem::remove(journal);
  EXPECT_EQ(Journalled("push.add_tags"), 0);

  // The first launch writes the lines that are still owed, and the second finds them settled,
  // which is why the counts below are one and not two.
  for (int launch = 0; launch < 2; ++launch) {
    StandInPush next;
    EXPECT_TRUE(next.Send("r7", {{"gems", "90"}}, {{"home_screen_visit", "true"}}));
    EXPECT_EQ(next.GetTags(), (Push::Tags{{"gems", "90"}}));
  }
  EXPECT_EQ(Journalled("push.add_tags"), 1);
  EXPECT_EQ(Journalled("push.add_trigger"), 1);

  Desk().journal.Clear();
  StandInPush after_clear;
  EXPECT_EQ(Journalled("push.add_tags"), 0) << "a journal cleared since hears of no report again";
}

TEST_F(StandInsTest, TheSocialLogInWorksWithTheGameStoppedAndIsKept) {
  StandInSocialLogin login;
  // Time stands still while the sheet covers the game, so the sheet has to react to taps with a
  // time scale of zero. The scale must be back at 1 once it closes.
  login.game_shown.Subscribe(this, [](bool shown) { Time::SetScale(shown ? 1 : 0); });
  Await(login.Initialize()).Value();
  auto attempt = login.LogIn(LoginTracking::Limited, {});
  game.Tap("Cancel");
  EXPECT_EQ(ErrorOf(attempt), "Cancelled");
  attempt = login.LogIn(LoginTracking::Limited, {});
  game.Tap("Continue as Sam");
  EXPECT_EQ(Await(attempt).Value().user_id, "sam");
  EXPECT_EQ(Time::Scale(), 1);

  // The next launch gets its token from Initialize alone, without another log-in.
  StandInSocialLogin next;
  Await(next.Initialize()).Value();
  EXPECT_EQ(next.AccessToken()->user_id, "sam");
}

TEST_F(StandInsTest, SheetsTakeTurns) {
  Review& review = services::Get<Review>();
  const ReviewTicket ticket = Await(review.Request()).Value();
  services::Get<SupportDesk>().ShowConversation({{"userId", "player-1"}});
  services::Get<Share>().ShareText("https://example.com");
  // Three sheets are now requested, yet one is visible at a time. The taps below follow the order
  // of the requests: conversation, share, review.
  const Future<Status> flow = review.Launch(ticket);
  game.Wait(1s);
  EXPECT_EQ(FindVisible("TEST").size(), 1);
  for (const char* choice : {"Close", "Send", "Five stars"}) game.Tap(choice);
  EXPECT_EQ(ErrorOf(flow), "none");
  // A ticket is good for one launch, so using it again is refused.
  EXPECT_EQ(ErrorOf(review.Launch(ticket)), "Unavailable");
}

TEST_F(StandInsTest, ScheduledNotificationsSurviveAnExit) {
  {
    StandInNotifications notifications;
    EXPECT_THROW(notifications.Schedule({}, "none"), ServiceError);
    notifications.RegisterChannel({.id = "game"});
    for (const auto delay : {1h, 3h}) notifications.Schedule({.fire_time = DeviceClock().Now() + delay}, "game");
    // Due at the same hour as the first one but cancelled at once, so it must not add to the
    // deliveries counted below.
    notifications.Cancel(notifications.Schedule({.fire_time = DeviceClock().Now() + 1h}, "game"));
  }
  // Two hours on, the one-hour notification is due although no object was alive to see it.
  // CancelAll then removes the three-hour one before the clock reaches four hours, which leaves a
  // single delivery.
  game.GetClock().Advance(2h);
  StandInNotifications next;
  EXPECT_THAT(next.ChannelIds(), ElementsAre("game"));
  next.CancelAll();
  game.GetClock().Advance(2h);
  game.Wait(2s);
  EXPECT_EQ(Journalled("notifications.delivered"), 1);
}

TEST_F(StandInsTest, OnlyWebMailAndStoreAddressesOpen) {
  Browser& browser = services::Get<Browser>();
  // The scheme is matched in either case, and a space or semicolon later in the address is
  // accepted. A space before the scheme or a line break inside the address is not.
  for (const char* good : {"HTTPS://example.com/a b;c", "mailto:a@example.com", "market://details?id=x"}) {
    EXPECT_TRUE(browser.Open(good)) << good;
  }
  for (const char* bad : {"", "file:///etc/passwd", "javascript:x", "--help", " https://x", "https://x\n/bin/sh"}) {
    EXPECT_FALSE(browser.Open(bad)) << bad;
  }
  EXPECT_EQ(Journalled("browser.open"), 3);
}

TEST_F(StandInsTest, TheJournalDropsItsOldestEntries) {
  const Journal& journal = Desk().journal;
  // These make about 4 MB of text, and the entry after them adds 3 << 20 = 3,145,728 characters by
  // itself.
  for (int n = 0; n < 400; ++n) journal.Write("test", {{"n", n}, {"text", std::string(10'000, 'x')}});
  journal.Write("test", {{"text", std::string(3 << 20, 'x')}});
  const std::vector<Json> entries = journal.Read();
  EXPECT_LT(DumpJson(entries).size(), 2 * Journal::kMaxFileBytes);
  // Second from the end: the oversized entry is last, and it has not pushed out the one written
  // just before it.
  EXPECT_EQ(entries.rbegin()[1]["n"], 399);
}

// The huge one is well-formed, so the service's next write would carry it along.
TEST(StateFileTest, ADamagedOrHugeStateIsSetAsideForAnEmptyOne) {
  // One text is cut off, one is valid JSON but no object, and one is a valid object that passes
  // the size limit, since its string alone is kMaxSettingsBytes long.
  for (const std::string& damaged : {std::string(R"({"a":)"), std::string("[1]"),
                                     fmt::format(R"({{"a": "{}"}})", std::string(kMaxSettingsBytes, 'a'))}) {
    SCOPED_TRACE(damaged.substr(0, 10));
    const TempFolder folder;
    const Path file = folder.Root() / "state.json";
    ASSERT_TRUE(WriteFile(file, damaged));
    EXPECT_EQ(LoadState(file), Json::object());
    // The mark is appended to a copy of the path. The old content must be kept there byte for
    // byte.
    EXPECT_EQ(ReadFile(Path(file) += kSetAsideMark), damaged);
  }
}

}  // namespace
}  // namespace tidemates::services
