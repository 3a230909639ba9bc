#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "economy/store/granted_orders.h"
#include "economy/store/iap.h"
#include "economy/store/popup_store.h"
#include "economy/store/shop_item_ui_pack_item.h"
#include "economy/store/xsolla_manager.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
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
  shop.LoadFromJSON(R"({"shopItems": {"gems9": {}}, "inapps": ["gems9"]})", true);
  game.Wait(1s);
  EXPECT_EQ(shop.Find("gems9")->prefab, "gems9");
  EXPECT_TRUE(App::IAP()->GetProduct("gems9"));

  shop.LoadFromJSON("{", true);
  EXPECT_TRUE(shop.Find("gems9"));
  EXPECT_EQ(AnalyticsEvents("developer_alert").size(), 1);

  shop.LoadFromJSON(R"({"shopItems": {"gems9": {}}, "inapps": []})", true);
  EXPECT_FALSE(shop.Find("gems9"));
  EXPECT_EQ(shop.GetItemList().front()->uid, "offer_starter");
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
