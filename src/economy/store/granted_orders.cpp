#include "economy/store/granted_orders.h"

#include <algorithm>

#include "core/app/app.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "economy/items/early_grants.h"
#include "economy/items/unsettled_grants.h"
#include "economy/store/iap.h"
#include "engine/base/clock.h"
#include "engine/base/strings.h"

namespace tidemates::GrantedOrders {
namespace {

constexpr char kKey[] = "grantedorders";
// A product has at most one unfinished order, so a few are enough.
constexpr std::size_t kRemembered = 16;

// With the time, as the test store of each device counts its orders from 1.
std::string NameOf(const services::Purchase& purchase) {
  return fmt::format("{}@{}", purchase.transaction_id, EpochMilliseconds(purchase.receipt.purchase_date));
}

void Write(const std::vector<std::string>& orders) {
  App::Game()->SetString(kKey, Join(orders, ","), App::Game()->prefs(), std::string("/prefs/") + kKey);
}

}  // namespace

std::vector<std::string> Names() {
  std::vector<std::string> orders = Split(App::Game()->GetString(kKey, App::Game()->prefs()), ',');
  std::erase(orders, "");
  return orders;
}

bool Has(const services::Purchase& purchase) {
  return !purchase.transaction_id.empty() && std::ranges::count(Names(), NameOf(purchase)) > 0;
}

bool Kept(const services::Purchase& purchase) { return !App::Game()->Dirty() || EarlyGrants::Keeps(NameOf(purchase)); }

void Remember(const std::string& order) {
  std::vector<std::string> orders = Names();
  if (std::ranges::count(orders, order) > 0) return;
  orders.push_back(order);
  if (orders.size() > kRemembered) orders.erase(orders.begin());
  Write(orders);
}

bool Grant(const services::Purchase& purchase) {
  const std::vector<std::string> earlier = Names();
  const std::string order = NameOf(purchase);
  Remember(order);
  // Before the contents, which the grant saves with the order's record.
  UnsettledGrants::BeginOrder(order);
  UnsettledGrants::Note({.order = order});
  bool granted = false;
  try {
    granted = App::OnBuyIAP(purchase.product.id, purchase.product.currency);
  } catch (...) {
    UnsettledGrants::EndOrder();
    throw;
  }
  UnsettledGrants::EndOrder();
  if (granted) return true;
  Write(earlier);
  UnsettledGrants::Withdraw(order);
  return false;
}

void RecordPurchaseFacts(std::string_view product_id, std::string_view currency, std::string_view usd) {
  Game& game = *App::Game();
  game.SetPayer(true);
  game.SetLastPurchasedProductId(IAP::GetFormattedProductID(product_id));
  game.SetTimeLastPurchase(std::to_string(NetworkTime::NowTS()));
  game.SetIAPPurchaseCount(game.IAPPurchaseCount() + 1);
  game.SetIAPCurrency(currency);
  if (const std::optional<double> dollars = ParseDouble(usd)) {
    game.SetIAPTotalPurchaseValue(game.IAPTotalPurchaseValue() + static_cast<float>(*dollars));
    game.SetLastPurchaseValueInUsd(static_cast<float>(*dollars));
  }
}

}  // namespace tidemates::GrantedOrders
