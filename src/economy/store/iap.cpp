/*
 * Connects the shop catalogue with the platform's store. Init waits for the remote configuration,
 * loads the catalogue and registers its product ids; from then on the store drives the class
 * through its listener calls. A sale starts in DoBuyConsumableAsync and comes back through
 * ProcessPurchase or OnPurchaseFailed, and the answer of ProcessPurchase decides whether the store
 * may close the order. Granting itself is left to GrantedOrders, which also tells whether an order
 * was granted before, so that a repeated report is not granted again.
 */
#include "economy/store/iap.h"

#include <algorithm>

#include "core/app/app.h"
#include "core/app/player_prefs_ex.h"
#include "core/config/config.h"
#include "core/popups/popup_info.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "economy/ads/kiln_services_initializer.h"
#include "economy/store/granted_orders.h"
#include "economy/store/shop_config.h"
#include "engine/base/format.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "integrations/analytics/analytics.h"
#include "online/backend/firebase_manager.h"

namespace tidemates {
namespace {

constexpr std::string_view kShortIds[] = {"gems1",         "gems2",         "gems3",    "gems4",   "gems5",
                                          "offer_special", "offer_starter", "tickets1", "tickets2"};

using PurchaseRecord = OrderedMap<std::string, std::string>;

services::Store& Store() { return services::Get<services::Store>(); }

void Warn(std::string_view message, std::string_view detail = {}) {
  Log::Warning("{}{}{}", IAP::logHeaderError, message, detail);
}

void ShowPurchasingUnavailable() { PopupInfo::Show("purchase", "inapp_not_allow"); }

// For these reasons OnPurchaseFailed drops the player's choice of entry. With other reasons a
// payment may still arrive, so the choice stays pending for the grant to find.
bool IsSurelyUnpaid(services::PurchaseFailure reason) {
  using enum services::PurchaseFailure;
  return reason == UserCancelled || reason == PaymentDeclined || reason == ExistingPurchasePending;
}

// A default time point gives an empty text, which OnPurchaseValidated counts as a missing date.
std::string DateText(TimePoint date) {
  return date == TimePoint() ? std::string() : Format("{0:d} - {0:t}", NetworkTime::ToLocalTime(date));
}

void OnPurchaseValidated(PurchaseRecord record) {
  const auto has = [&](std::string_view key) { return !record.at(key).empty(); };
  Analytics::Send_PurchaseCompleted(record.at("id"));
  PlayerPrefsEx::Set(Constants::PREFS_IAP_PURCHASED, true);
  Prefs::Save();
  // Price and country code may be empty: the transaction is reported without them. If one of the
  // four keys here is empty, the log lists those that have a value.
  if (has("id") && has("transaction") && has("purchaseDate") && has("validatedTransactionId")) {
    return Analytics::Send_TransactionIAP(record.at("id"), record.at("transaction"), record.at("purchaseDate"),
                                          record.at("validatedTransactionId"), record.at("validatedPrice"),
                                          record.at("validatedCountryCode"));
  }
  std::vector<std::string> keys;
  for (const auto& [key, value] : record) {
    if (!value.empty()) keys.push_back(key);
  }
  Log::Warning("--- OnPurchaseValidated some key not found in dict, keys found in dict {}", Join(keys, ", "));
}

// Tells analytics; a failure leaves the purchase granted.
void RemoteValidation(const services::Purchase& purchase) try {
  OnPurchaseValidated({{"id", purchase.product.id},
                       {"transaction", purchase.transaction_id},
                       {"purchaseDate", DateText(purchase.receipt.purchase_date)},
                       {"validatedTransactionId", purchase.receipt.transaction_id},
                       {"validatedPrice", FormatValue(purchase.product.price)},
                       {"validatedCountryCode", purchase.product.currency}});
} catch (const std::exception& error) {
  Log::Error("Exception when validating purchase data: {}", error.what());
}

}  // namespace

REGISTER_COMPONENT(IAP);

std::string IAP::prefix() { return App::Identifier() + "."; }

std::string IAP::RemovePrefix(std::string_view product_id) { return Trim(ReplaceAll(product_id, prefix(), "")); }

std::string IAP::GetFormattedProductID(std::string_view product_id) {
  const std::string lower = ToLower(product_id);
  // The match is by containment in the lower-cased id, so "x.GEMS3" gives "gems3"; where several
  // would fit, the earlier in the list wins.
  const auto known = std::ranges::find_if(kShortIds, [&](std::string_view id) { return Contains(lower, id); });
  return std::string(known == std::end(kShortIds) ? product_id : *known);
}

void IAP::Init() { Spawn(this, InitAsync()); }

Task<> IAP::InitAsync() {
  // The catalogue may come from the remote configuration, so nothing is loaded or registered
  // before that is there.
  co_await WaitUntil([] { return FirebaseManager::IsRunningRemoteConfig() && Config::HasRemoteConfig(); });
  co_await KilnServicesInitializer::Initialize();
  const std::optional<std::string> remote = FirebaseManager::ShopConfigJsonRemote();
  // The second argument tells LoadFromJSON that the text is remote. It then calls
  // FetchAdditionalProducts, which does nothing before the store is initialized; the same ids
  // reach the store through InitPurchasing.
  App::ShopConfig()->LoadFromJSON(remote.value_or(FirebaseManager::ShopConfigJsonLocal()), remote.has_value());
  if (remote) Log::Info("Loaded shop config from remote config");
  InitPurchasing();
}

void IAP::InitPurchasing() {
  const Ref<ShopConfig> shop = App::ShopConfig();
  if (shop->GetInAppList().empty()) {
    Warn("The shop config data is invalid; reloading the default");
    shop->LoadFromJSON(App::LoadTextBundled("ShopConfig", {"Data"}).value_or(""), false);
  }
  inapps_ = shop->GetInAppList();
  std::erase(inapps_, "");
  Store().Initialize(inapps_, {this, this});
  Analytics::Send_MonetizationPlatformInitialized("kilnPurchasing", FirebaseManager::PlayerId());
}

void IAP::OnInitialized() {
  initialized_ = true;
  // The store may have finished an order after the last launch's commit.
  if (GrantedOrders::CloseFinished()) App::Game()->Save();
  onKilnPurchasingInitialized.Raise();
}

void IAP::OnInitializeFailed(services::StoreInitFailure reason, const std::string& /*message*/) {
  App::ShowLoading(false);
  Warn(EnumName(reason));
  // Once the store has been initialized, a later failure is logged without a popup.
  if (reason == services::StoreInitFailure::PurchasingUnavailable && !initialized_) ShowPurchasingUnavailable();
}

void IAP::FetchAdditionalProducts(const std::vector<std::string>& ids) {
  if (!initialized_ || fetchingAdditionalProducts_) return;
  std::vector<std::string> added;
  for (const std::string& id : ids) {
    if (id.empty() || std::ranges::find(inapps_, id) != inapps_.end()) continue;
    // Recorded at once, so that an id given twice in the same call is requested once.
    inapps_.push_back(id);
    added.push_back(id);
  }
  if (!added.empty()) Spawn(this, FetchAsync(std::move(added)));
}

Task<> IAP::FetchAsync(std::vector<std::string> ids) {
  if (Constants::VERBOSE()) Log::Info("--- Fetch for inapps: {}", Join(ids, ", "));
  // Stays set across the await, so that FetchAdditionalProducts turns other calls away until the
  // store has answered.
  fetchingAdditionalProducts_ = true;
  const services::Status status = co_await Store().FetchAdditionalProducts(std::move(ids));
  fetchingAdditionalProducts_ = false;
  if (status.Ok()) co_return Log::Info("--- Fetched successfully!");
  Log::Info("--- Fetching failed for the specified reason: {}", status.Error().what());
}

bool IAP::DoBuyConsumableAsync(std::string_view id) {
  const std::optional<services::Product> product = GetProduct(id);
  if (!initialized_) {
    Warn("IAP purchases not initialized yet");
    return false;
  }
  if (!product || !product->available) {
    Warn(product ? "Can't purchase the item ID:" : "Unable to find product ID:", id);
    return false;
  }
  // Shown before the store is asked, because ProcessPurchase and OnPurchaseFailed take the overlay
  // down again and must not come first.
  App::ShowLoading(true);
  Store().InitiatePurchase(product->id);
  return true;
}

services::PurchaseHandling IAP::ProcessPurchase(const services::Purchase& purchase) {
  App::ShowLoading(false);
  if (purchase.deferred) {
    // A deferred payment is not yet made, so nothing is granted and the order stays open; Update
    // shows the notice.
    onDeferredPurchaseTriggered_ = true;
    return services::PurchaseHandling::Pending;
  }
  // An order granted earlier skips the grant, its analytics and the event, but still goes on to
  // the save below, so that a write that failed before gets another try.
  if (!GrantedOrders::Has(purchase)) {
    const bool granted = GrantedOrders::Grant(purchase);
    if (granted) RemoteValidation(purchase);
    onPurchase.Raise(purchase.product.id);
    // What was paid for but not granted stays with the store, until a catalogue that knows it has arrived.
    if (!granted) return services::PurchaseHandling::Pending;
  }
  // So does a grant that could not be written: the order ends with the store only once the grant is on disk, in one
  // commit with the preferences that mark an offer as bought.
  App::Game()->Save();
  Prefs::Flush();
  // Asked after both writes, since the answer Complete lets the store end the order for good.
  return GrantedOrders::Kept(purchase) ? services::PurchaseHandling::Complete : services::PurchaseHandling::Pending;
}

void IAP::OnPurchaseFinished(const services::Purchase& /*purchase*/) {
  if (GrantedOrders::CloseFinished()) App::Game()->Save();
}

void IAP::OnPurchaseFailed(const services::Product& product, services::PurchaseFailure reason) {
  App::ShowLoading(false);
  // Offers share a product, so an unpaid choice that stayed pending would be granted in place of a later one.
  if (IsSurelyUnpaid(reason)) App::ShopConfig()->TakeLastItemPurchased(RemovePrefix(product.id));
  Warn("Purchase failed:", EnumName(reason));
  if (reason == services::PurchaseFailure::PurchasingUnavailable) ShowPurchasingUnavailable();
  Analytics::Send_PurchaseNotCompleted(EnumName(reason));
}

void IAP::Update() {
  // The exchange clears the flag as it reads it, so the notice is shown once even if both
  // ProcessPurchase and OnDeferredPurchase set it before this update.
  if (!std::exchange(onDeferredPurchaseTriggered_, false)) return;
  App::ShowLoading(false);
  PopupInfo::Show("deferred_title", "deferred_body");
}

std::vector<services::Product> IAP::GetProducts() const {
  return initialized_ ? Store().Products() : std::vector<services::Product>();
}

std::optional<services::Product> IAP::GetProduct(std::string_view id) const {
  for (services::Product& product : GetProducts()) {
    // The store's id loses its prefix before the comparison, so "gems1" is found whether the store
    // lists it with the app's identifier in front or without.
    if (RemovePrefix(product.id) == GetFullIAP(id)) return std::move(product);
  }
  Log::Warning("Not found inapp with id: {}", id);
  return std::nullopt;
}

std::string IAP::GetLocalizedText(std::string_view id) const {
  return GetProduct(id).value_or(services::Product()).price_text;
}

double IAP::GetPrice(std::string_view id) const { return GetProduct(id).value_or(services::Product()).price; }

std::string IAP::GetStoreCurrency() const {
  // The currency of the first product stands for them all.
  const std::vector<services::Product> products = GetProducts();
  return products.empty() ? std::string() : products.front().currency;
}

bool IAP::HasPurchasedProduct(std::string_view product_id) const {
  // Compares the id as the store spells it, with any prefix, and logs nothing when there is no
  // match.
  return std::ranges::any_of(
      GetProducts(), [&](const services::Product& product) { return product.id == product_id && product.has_receipt; });
}

}  // namespace tidemates
