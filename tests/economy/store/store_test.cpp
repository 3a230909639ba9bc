#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "economy/store/granted_orders.h"
#include "economy/store/held_orders.h"
#include "economy/store/iap.h"
#include "economy/store/popup_store.h"
#include "economy/store/shop_item_ui_pack_item.h"
#include "economy/store/xsolla_manager.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "engine/net/http.h"
#include "engine/platform/headless/headless_platform.h"
#include "online/backend/firebase_manager.h"
#include "support/analytics_events.h"
#include "support/online_fixture.h"

namespace tidemates {
namespace {

using services::PurchaseHandling;

class StoreTest : public OnlineTest {
 protected:
  static PurchaseHandling Report(const std::string& product_id, const std::string& order = "") {
    return App::IAP()->ProcessPurchase({.product = {.id = product_id, .currency = "USD"}, .transaction_id = order});
  }
  static void Choose(std::string_view id) { App::ShopConfig()->SetLastItemPurchased(App::ShopConfig()->Find(id)); }
  static int Gems() { return App::Game()->Gems(); }

  void OpenStore() {
    PopupStore::Show("unknown_context");
    game.Wait(1s);
  }
};

TEST_F(StoreTest, ABoughtTileGrantsRecordsAndConfirms) {
  Launch();
  const int gems = Gems();
  SetOutcome("store.purchase", "buy");
  OpenStore();
  game.Tap("@offer_starter");
  game.Wait(1s);
  game.Tap("@PopupPurchaseConfirm/Ok");
  game.Wait(1s);

  EXPECT_EQ(Gems(), gems + 150);
  EXPECT_FALSE(IsVisible("@offer_starter"));
  EXPECT_TRUE(App::Game()->StarterOfferPurchased());
  EXPECT_FLOAT_EQ(App::Game()->IAPTotalPurchaseValue(), 2.99f);
  EXPECT_EQ(Prefs::GetString("QOVA2_Offers_Purchased"), "starter");
  EXPECT_EQ(AnalyticsEvents("transactionIAP").size(), 1);
  EXPECT_EQ(AnalyticsEvents("open_store").at(0)["store_offer"], "offer_starter");
}

TEST_F(StoreTest, ASaleIsBoughtOnceAndThenCostsTheRegularPrice) {
  Launch();
  SetOutcome("store.purchase", "buy");
  OpenStore();
  Scenes::FindFirst<PopupStore>()->OpenFullStore();
  game.Tap("$6.99");
  game.Tap("@PopupPurchaseConfirm/Ok");
  game.Wait(1s);
  EXPECT_FALSE(IsVisible("$6.99"));
  game.Tap("$9.99");
  game.Wait(1s);
  EXPECT_EQ(Journalled("store.completed").size(), 2);
  EXPECT_EQ(Journalled("store.completed").at(0)["product"], "gems3_sale");
  EXPECT_EQ(Journalled("store.completed").at(1)["product"], "gems3");
}

TEST_F(StoreTest, GrantsTheReportedProductAndNotTheLastChosen) {
  Launch();
  const int gems = Gems();
  Choose("gems5");
  EXPECT_EQ(Report(IAP::prefix() + "gems1"), PurchaseHandling::Complete);
  EXPECT_EQ(Gems(), gems + 40);
  EXPECT_EQ(Prefs::GetInt("purchased_gems1"), 1);

  EXPECT_EQ(Report("unheard_of"), PurchaseHandling::Pending);
  EXPECT_EQ(App::Game()->IAPPurchaseCount(), 1);
  EXPECT_TRUE(App::ShopConfig()->FindInPending("gems5"));
}

TEST_F(StoreTest, PendingPurchasesOutlastARestartAndADamagedFileBlocksNothing) {
  ASSERT_TRUE(App::SaveText("pending.dat", {"Data"}, "not what was written"));
  Launch();
  Choose("gems3");
  Choose("gems3");
  Launch();
  const int gems = Gems();
  EXPECT_EQ(Report(IAP::prefix() + "gems3_sale"), PurchaseHandling::Complete);
  EXPECT_EQ(Gems(), gems + 240);
  EXPECT_FALSE(App::ShopConfig()->FindInPending("gems3"));
}

// Offers share a product: a choice that never reached the store is not granted for a later one's order.
TEST_F(StoreTest, AnOrderFinishedAtALaunchGrantsTheLastChoiceOfItsProduct) {
  Launch();
  auto unasked = std::make_shared<ShopConfig::ShopConfigItem>(*App::ShopConfig()->Find("gems1"));
  unasked->content = {GameItem(GameItemType::gems, 5)};
  App::ShopConfig()->SetLastItemPurchased(unasked);
  Choose("gems1");
  Launch();
  const int gems = Gems();
  EXPECT_EQ(Report(IAP::prefix() + "gems1"), PurchaseHandling::Complete);
  EXPECT_EQ(Gems(), gems + 40);
  EXPECT_FALSE(App::ShopConfig()->FindInPending("gems1"));
}

TEST_F(StoreTest, ASaleIsGrantedWithoutItsPendingRecord) {
  Launch();
  const int gems = Gems();
  EXPECT_EQ(Report("gems3_sale"), PurchaseHandling::Complete);
  EXPECT_EQ(Gems(), gems + 240);
}

TEST_F(StoreTest, AnOrderThatIsReportedAgainIsGrantedOnce) {
  Launch();
  const int gems = Gems();
  EXPECT_EQ(Report("unheard_of", "A"), PurchaseHandling::Pending);
  Report("gems1", "A");
  Launch();
  EXPECT_EQ(Report("gems1", "A"), PurchaseHandling::Complete);
  EXPECT_EQ(Gems(), gems + 40);
  Report("gems1", "B");
  EXPECT_EQ(Gems(), gems + 80);

  // An order that waits on the device for another account is granted in that account's save, not in this one.
  const std::string order = GrantedOrders::Names().back();
  HeldOrders::Hold({{.items = {GameItem(GameItemType::gems, 40)}, .order = order, .user = "sam"}});
  App::Game()->SetString("grantedorders", "", App::Game()->prefs());
  App::Game()->SetString("ordergrants", "", App::Game()->prefs());
  EXPECT_EQ(Report("gems1", "B"), PurchaseHandling::Complete);
  EXPECT_EQ(Gems(), gems + 80);

  // An order that the saved game lists no longer, and whose record has left it for a mark, as once every device holds
  // it and later orders have pushed it out of the list: the device knows that it granted it.
  Report("gems1", "C");
  App::Game()->SetString("grantedorders", "", App::Game()->prefs());
  App::Game()->SetString("ordergrants", "", App::Game()->prefs());
  EXPECT_EQ(Report("gems1", "C"), PurchaseHandling::Complete);
  EXPECT_EQ(Gems(), gems + 120);
}

// An order held for another account waits once, and ends once that account's save holds it, granted or listed there.
TEST_F(StoreTest, AnOrderHeldForAnotherAccountEndsOnceThatAccountsSaveHoldsIt) {
  Launch();
  const int gems = Gems();
  Report("gems1", "A");
  const std::string listed = GrantedOrders::Names().back();
  const auto held = [](std::string order, int gems, std::string user) {
    return UnsettledGrant{.items = {GameItem(GameItemType::gems, gems)}, .order = order, .user = user};
  };
  HeldOrders::Hold({held(listed, 40, "sam"), held("B@5", 110, "sam"), held("C@6", 7, "robin")});
  HeldOrders::Hold({held("B@5", 110, "sam")});
  EXPECT_EQ(HeldOrders::Names().size(), 3);
  EXPECT_FALSE(HeldOrders::GrantTo("nobody"));
  EXPECT_TRUE(HeldOrders::GrantTo("sam"));
  EXPECT_EQ(Gems(), gems + 40 + 110);
  EXPECT_EQ(HeldOrders::Names(), std::vector<std::string>{"C@6"});
  EXPECT_TRUE(HeldOrders::GrantTo("robin"));
  EXPECT_TRUE(HeldOrders::Names().empty());
  EXPECT_FALSE(HeldOrders::GrantTo("robin"));
}

// Orders are numbered without a gap, so that a save that holds every one of them can let their records go: an order
// that is not granted, or a claim that grants nothing, gives its number back.
TEST_F(StoreTest, AnOrderThatGrantsNothingLeavesNoGapInTheNumbers) {
  Launch();
  const auto taken = [] {
    return GrantedOrders::Taken(Member(App::Game()->Savegame(), "prefs"), GrantedOrders::Owner());
  };
  EXPECT_EQ(Report("unheard_of", "A"), PurchaseHandling::Pending);
  EXPECT_EQ(Report("unheard_of", "A"), PurchaseHandling::Pending);
  Report("gems1", "B");
  ASSERT_EQ(taken().size(), 1);
  EXPECT_EQ(taken().begin().value(), 1);
  EXPECT_EQ(GrantedOrders::Names().back().find("B~"), 0);
  const std::string empty = GrantedOrders::Numbered("inbox:m@5");
  GrantedOrders::Remember(empty);
  GrantedOrders::GiveBack(empty);
  EXPECT_EQ(GrantedOrders::Names().back(), "inbox:m@5");
  Report("gems1", "C");
  EXPECT_EQ(taken().begin().value(), 2);
}

// A copy of the files carries the device's name but not the store's identity of the install, so the copy names itself
// anew and numbers its orders under an origin of its own; a name that an older version made, with no install beside
// it, stays.
TEST_F(StoreTest, ADevicesNameAndItsOriginsAreItsInstallsAlone) {
  Launch();
  const auto origin = [](std::string_view order) {
    const std::string name = GrantedOrders::Numbered(order);
    return name.substr(name.find('~'), name.find('.') - name.find('~'));
  };
  const std::string device = GrantedOrders::ThisDevice();
  const std::string first = origin("A@1");
  Prefs::SetString("orders/install", "");
  EXPECT_EQ(GrantedOrders::ThisDevice(), device);
  EXPECT_EQ(origin("B@2"), first);
  Prefs::SetString("orders/install", "another install");
  const std::string copy = GrantedOrders::ThisDevice();
  EXPECT_NE(copy, device);
  EXPECT_EQ(GrantedOrders::ThisDevice(), copy);
  EXPECT_NE(origin("C@3"), first);
}

// Claimed messages and store orders keep their latest 16 each, so many claims while uploads wait on a question never
// push a store order out of the list that keeps it from being granted twice.
TEST_F(StoreTest, TheSaveListsTheLatestOrdersOfEachKindApart) {
  Launch();
  const auto series = [](std::string_view name, int from, int to) {
    std::vector<std::string> orders;
    for (int order = from; order <= to; ++order) orders.push_back(fmt::format("{}{}@{}", name, order, 1000 + order));
    return orders;
  };
  const auto joined = [](std::vector<std::string> first, const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
  };
  const struct {
    std::vector<std::string> remembered;
    std::vector<std::string> listed;
  } cases[] = {
      {joined({"GPA-1@5"}, series("inbox:m", 1, 17)), joined({"GPA-1@5"}, series("inbox:m", 2, 17))},
      {joined({"inbox:m1@5"}, series("GPA-", 1, 17)), joined({"inbox:m1@5"}, series("GPA-", 2, 17))},
      {joined(series("GPA-", 1, 16), series("inbox:m", 1, 16)),
       joined(series("GPA-", 1, 16), series("inbox:m", 1, 16))},
      {{"GPA-1@5", "inbox:m1@5", "GPA-1@5"}, {"GPA-1@5", "inbox:m1@5"}},
  };
  for (const auto& [remembered, listed] : cases) {
    App::Game()->SetString("grantedorders", "", App::Game()->prefs(), "/prefs/grantedorders");
    for (const std::string& order : remembered) GrantedOrders::Remember(order);
    EXPECT_EQ(GrantedOrders::Names(), listed) << Join(remembered, ",");
  }
}

// What each order granted outlives its place in the list above: a save that lacks 60 of another's store orders and 17
// of its web-shop orders is given all of them, each under the user who paid for it, in a record that costs little more
// than the orders' names.
TEST_F(StoreTest, EveryOrderIsRecordedWithWhatItGrantedAndWhose) {
  Launch();
  const auto prefs = [] { return Member(App::Game()->Savegame(), "prefs"); };
  const auto record = [](std::string order, std::string user) {
    GrantedOrders::Remember(order);
    GrantedOrders::RecordContents(
        {.items = {GameItem(GameItemType::gems, 40)}, .source = "IAP_gems1", .order = order, .user = user});
  };
  const std::int64_t day = 24 * 3600 * 1000;
  const std::int64_t start = 1'772'000'000'000;
  for (int order = 1; order <= 60; ++order) record(fmt::format("GPA-{}@{}", order, start + order), "robin");
  for (int claim = 1; claim <= 17; ++claim) record(fmt::format("inbox:m{}@{}", claim, start + claim), "robin");
  record(fmt::format("GPA-sam@{}", start + 61), "sam");
  const std::size_t bytes = AsText(Member(prefs(), "ordergrants")).value_or("").size();
  EXPECT_LT(bytes, 78 * 24 + 300);

  const auto orders = [](const std::vector<UnsettledGrant>& grants) {
    std::vector<std::string> names;
    for (const UnsettledGrant& grant : grants) names.push_back(grant.order + " " + grant.user);
    return names;
  };
  const std::vector<std::string> robins = orders(GrantedOrders::MissingFrom(Json::object(), prefs(), "robin"));
  ASSERT_EQ(robins.size(), 77);
  EXPECT_THAT(robins, testing::Contains(fmt::format("GPA-1@{} robin", start + 1)));
  EXPECT_THAT(orders(GrantedOrders::MissingFrom(Json::object(), prefs(), "sam")),
              testing::ElementsAre(fmt::format("GPA-sam@{} sam", start + 61)));
  EXPECT_EQ(orders(GrantedOrders::OthersIn(prefs(), "sam")).size(), 77);
  EXPECT_TRUE(GrantedOrders::MissingFrom(prefs(), prefs(), "robin").empty());
  const std::vector<UnsettledGrant> grants = GrantedOrders::MissingFrom(Json::object(), prefs(), "sam");
  ASSERT_EQ(grants.size(), 1);
  EXPECT_EQ(grants[0].items.at(0).quantity, 40);
  EXPECT_EQ(grants[0].source, "IAP_gems1");

  // Half a year after the save's latest order, an order's record goes; near that age it is no longer missed.
  record(fmt::format("GPA-late@{}", start + 170 * day), "robin");
  EXPECT_TRUE(GrantedOrders::Lists(fmt::format("GPA-1@{}", start + 1)));
  const Json before = prefs();
  record(fmt::format("GPA-later@{}", start + 181 * day), "robin");
  EXPECT_FALSE(GrantedOrders::Lists(fmt::format("GPA-1@{}", start + 1)));
  EXPECT_TRUE(GrantedOrders::Lists(fmt::format("GPA-late@{}", start + 170 * day)));
  EXPECT_TRUE(GrantedOrders::MissingFrom(prefs(), before, "robin").empty());
  const Json old_prefs = {{"grantedorders", "GPA-1@5"},
                          {"ordergrants", R"({"GPA-1@5":[{"items":[{"key":"gems","quantity":40}]}]})"}};
  EXPECT_TRUE(GrantedOrders::MissingFrom(prefs(), old_prefs, "robin").empty());

  // A save of an older version, which kept an object of orders with their grants, still reads.
  const Json older = {
      {"grantedorders", fmt::format("GPA-old@{}", start)},
      {"ordergrants", fmt::format(R"({{"GPA-old@{}":[{{"items":[{{"key":"gems","quantity":40}}]}}]}})", start)}};
  const std::vector<UnsettledGrant> old_orders = GrantedOrders::MissingFrom(Json::object(), older, "robin");
  ASSERT_EQ(old_orders.size(), 1);
  EXPECT_EQ(old_orders[0].order, fmt::format("GPA-old@{}", start));
  EXPECT_EQ(old_orders[0].items.at(0).quantity, 40);
}

TEST_F(StoreTest, AnOrderStaysWithTheStoreUntilItsGrantIsWritten) {
  Launch();
  const int gems = Gems();
  const Path save = App::PersistentDataPath() / "Data" / Game::SAVEGAME_ENCRYPTED_FILE;
  std::filesystem::remove(save);
  std::filesystem::create_directories(save / "in the way");
  EXPECT_EQ(Report("gems1", "A"), PurchaseHandling::Pending);
  std::filesystem::remove_all(save);
  EXPECT_EQ(Report("gems1", "A"), PurchaseHandling::Complete);
  EXPECT_EQ(Gems(), gems + 40);
  // Reported once, when the commit that holds the grant stood, and not again for the order delivered once more.
  EXPECT_EQ(AnalyticsEvents("purchase_completed").size(), 1);
}

TEST_F(StoreTest, AStoreThatDoesNotStartSaysSoAndSellsNothing) {
  SetOutcome("store.start", "PurchasingUnavailable");
  Launch();
  EXPECT_TRUE(IsVisible(App::T("inapp_not_allow")));
  EXPECT_FALSE(App::IAP()->DoBuyConsumableAsync("gems1"));
  EXPECT_FALSE(App::IsLoading());
  OpenStore();
  EXPECT_TRUE(IsVisible("@NoProducts"));
}

TEST_F(StoreTest, PurchasingStartsAlthoughTheServicesCoreDidNot) {
  SetOutcome("store.core", "fail");
  Launch();
  EXPECT_TRUE(Logged("Error initializing kiln services"));
  EXPECT_TRUE(App::IAP()->Initialized());
}

// Each in a process of its own: the applied remote configuration outlives a launch in the same one.
TEST_F(StoreTest, TheStoreStartsWithoutARemoteCatalogue) {
  Admin({"parameter", "set", "shop", ""});
  Launch();
  EXPECT_FALSE(Logged("Loaded shop config from remote config"));
  EXPECT_TRUE(App::IAP()->GetProduct("gems1"));
}

TEST_F(StoreTest, TheStoreStartsWithTheRemoteCatalogue) {
  Launch();
  EXPECT_TRUE(Logged("Loaded shop config from remote config"));
  EXPECT_EQ(ParseJson(FirebaseManager::ShopConfigJsonRemote().value()).at("shopItems").size(),
            App::ShopConfig()->GetItemList().size());
}

TEST_F(StoreTest, ARemoteCatalogueReplacesTheBuiltInOneOnlyWhenUsable) {
  Launch();
  ShopConfig& shop = *App::ShopConfig();
  shop.LoadFromJSON(R"({"shopItems": {"gems9": {"content": [{"key": "gems", "quantity": 9}]}}, "inapps": ["gems9"]})",
                    true);
  game.Wait(1s);
  EXPECT_EQ(shop.Find("gems9")->prefab, "gems9");
  EXPECT_TRUE(App::IAP()->GetProduct("gems9"));

  shop.LoadFromJSON("{", true);
  EXPECT_TRUE(shop.Find("gems9"));
  EXPECT_EQ(AnalyticsEvents("developer_alert").size(), 1);

  shop.LoadFromJSON(R"({"shopItems": {"gems9": {"content": [{"key": "gems", "quantity": 9}]}}, "inapps": []})", true);
  EXPECT_FALSE(shop.Find("gems9"));
  EXPECT_EQ(shop.GetItemList().front()->uid, "offer_starter");
}

// A price that reads as a number is one that a store asks, or its entry is not sold; a text that is no number adds
// nothing, as before. The totals spent never take a sum that a float cannot hold, which would read as nothing from
// then on, from a purchase or from the cloud's copy.
TEST_F(StoreTest, AnEntryOfNoRealPriceIsNotSoldAndTheTotalSpentKeepsItsValue) {
  Launch();
  ShopConfig& shop = *App::ShopConfig();
  const std::pair<std::string_view, bool> prices[] = {{"1e308", false},   {"inf", false}, {"-1", false},
                                                      {"1000.01", false}, {"4.99", true}, {"+1000", true},
                                                      {"4,99", true},     {"", true}};
  Json catalogue = {{"inapps", Json::array()}, {"shopItems", Json::object()}};
  for (int at = 0; const auto& [price, sold] : prices) {
    const std::string id = fmt::format("gems{}", ++at);
    catalogue["inapps"].push_back(id);
    catalogue["shopItems"][id] = {{"basePriceInUsd", price}, {"content", {{{"key", "gems"}, {"quantity", 10}}}}};
  }
  shop.LoadFromJSON(catalogue.dump(), true);
  for (int at = 0; const auto& [price, sold] : prices) {
    EXPECT_EQ(shop.Find(fmt::format("gems{}", ++at)) != nullptr, sold) << price;
  }
  EXPECT_TRUE(Logged("The store's entry gems1 costs \"1e308\" US dollars, which is refused"));

  Game& store = *App::Game();
  store.SetIAPTotalPurchaseValue(12.5f);
  GrantedOrders::RecordPurchaseFacts("gems1", "USD", "1e39");
  EXPECT_FLOAT_EQ(store.IAPTotalPurchaseValue(), 12.5f);
  EXPECT_EQ(store.IAPPurchaseCount(), 1);
  store.CopyPurchaseFacts({{"totalpurchasevalue", "1e308"}, {"lastpurchasevalueUSD", "-1e39"}});
  EXPECT_FLOAT_EQ(store.IAPTotalPurchaseValue(), 12.5f);
  EXPECT_TRUE(Logged("The purchases' totalpurchasevalue would become inf, which is refused"));
  store.Save();
  game.Wait(1s);
  RestartApp();
  EXPECT_FLOAT_EQ(App::Game()->IAPTotalPurchaseValue(), 12.5f);
  EXPECT_FALSE(Logged("Error Casting Key:totalpurchasevalue"));
}

// What a pack grants is bounded as one grant: one past it, or one that grants nothing, is not sold.
TEST_F(StoreTest, APackPastTheBoundOfAGrantOrEmptyIsNotSold) {
  Json heaped = Json::array();
  for (int item = 0; item < 100; ++item) heaped.push_back({{"key", "gems"}, {"quantity", 100'000}});
  const Json catalogue = {{"inapps", {"gems1", "gems2", "gems3"}},
                          {"shopItems",
                           {{"gems1", {{"content", heaped}}},
                            {"gems2", {{"content", Json::array()}}},
                            {"gems3", {{"content", {{{"key", "gems"}, {"quantity", 100'000}}}}}}}}};
  const auto data = ShopConfig::ShopConfigData::Parse(DumpJson(catalogue));
  EXPECT_FALSE(data.Find("gems1"));
  EXPECT_FALSE(data.Find("gems2"));
  EXPECT_TRUE(data.Find("gems3"));
  EXPECT_TRUE(Logged("The store's entry gems1 is refused whole: it holds 100 items, more than 6"));
  EXPECT_TRUE(Logged("The store's entry gems2 grants nothing, and is not sold"));
}

TEST_F(StoreTest, ASecondRequestIsIgnoredAndClosingRunsOnlyTheFirstCallback) {
  Launch();
  std::string closed;
  PopupStore::Show("narrative_gems", [&] { closed += "first"; });
  PopupStore::Show("narrative_gems", [&] { closed += "second"; });
  game.Tap("@PopupStore/Close");
  game.Wait(1s);
  EXPECT_EQ(closed, "first");
  EXPECT_FALSE(PopupManager::ShowingPopup());
}

TEST_F(StoreTest, TheWebShopOpensWithThePlayersId) {
  Launch();
  OpenStore();
  game.Tap("@Webshop");
  EXPECT_EQ(Journalled("browser.open").at(0)["address"],
            "https://shop.tidemates.example.com/?user-id=" + FirebaseManager::PlayerId());
}

TEST_F(StoreTest, TheWebShopIsNotOfferedOutsideTheUnitedStates) {
  game.GetPlatform().SetLocale("en-CA");
  Launch();
  OpenStore();
  EXPECT_EQ(App::IAP()->GetStoreCurrency(), "USD");
  EXPECT_TRUE(App::Xsolla()->GetProfileTexture("everyone"));
  EXPECT_FALSE(IsVisible("@Webshop"));
}

// Bound as the home's banners are: a larger one is neither kept nor drawn.
TEST_F(StoreTest, TheWebShopsPictureLargerThanTheBoundIsNotShown) {
  Http::SetInterceptor([](const HttpRequest& request) -> std::optional<HttpResponse> {
    if (!Contains(request.url, "banner_webshop")) return std::nullopt;
    return HttpResponse{.status = 200, .body = std::string(3'300'000, 'x')};
  });
  Launch();
  EXPECT_FALSE(App::Xsolla()->GetProfileTexture("everyone"));
  EXPECT_TRUE(Logged("The picture \"everyone\" is refused: it takes more than 2097152 bytes"));
}

TEST_F(StoreTest, TheFirstWebShopProfileWhoseConditionHoldsIsActive) {
  EXPECT_EQ(WebshopBannerConfig::GetBannerUrlForProfile("everyone"), std::nullopt) << "nothing is loaded yet";
  Launch();
  EXPECT_EQ(WebshopBannerConfig::GetBannerUrlForProfile("everyone"),
            "local://backend/storage/content/banners/banner_webshop.png");
  EXPECT_EQ(WebshopBannerConfig::GetBannerUrlForProfile("nobody"), std::nullopt);
  const WebshopBannerData data{{{"none", ""}, {"payers", "payer==true"}, {"a", "gems>=0"}, {"b", "gems>=0"}}};
  EXPECT_EQ(XsollaManager::GetActiveProfile(data).value().id, "a");
}

TEST(StoreTextsTest, ShortIdsAndPackQuantities) {
  EXPECT_EQ(IAP::GetFormattedProductID("app.Offer_Starter_b"), "offer_starter");
  EXPECT_EQ(IAP::GetFormattedProductID("gems12"), "gems1");
  EXPECT_EQ(IAP::GetFormattedProductID("Other"), "Other");
  EXPECT_EQ(ShopItemUI_PackItem::QuantityText({GameItemType::lives_infinite, 30}), "30m");
  EXPECT_EQ(ShopItemUI_PackItem::QuantityText({GameItemType::lives_infinite, 120}), "2h");
  EXPECT_EQ(ShopItemUI_PackItem::QuantityText({GameItemType::gems, 500}), "x500");
}

}  // namespace
}  // namespace tidemates
