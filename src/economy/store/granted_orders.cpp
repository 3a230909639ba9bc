#include "economy/store/granted_orders.h"

#include <algorithm>

#include "core/app/app.h"
#include "core/state/game.h"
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

// Oldest first.
std::vector<std::string> Read() {
  std::vector<std::string> orders = Split(App::Game()->GetString(kKey, App::Game()->prefs()), ',');
  std::erase(orders, "");
  return orders;
}

void Write(const std::vector<std::string>& orders) {
  App::Game()->SetString(kKey, Join(orders, ","), App::Game()->prefs(), std::string("/prefs/") + kKey);
}

}  // namespace

bool Has(const services::Purchase& purchase) {
  return !purchase.transaction_id.empty() && std::ranges::count(Read(), NameOf(purchase)) > 0;
}

bool Grant(const services::Purchase& purchase) {
  const std::vector<std::string> earlier = Read();
  std::vector<std::string> orders = earlier;
  orders.push_back(NameOf(purchase));
  if (orders.size() > kRemembered) orders.erase(orders.begin());
  Write(orders);
  if (App::OnBuyIAP(purchase.product.id, purchase.product.currency)) return true;
  Write(earlier);
  return false;
}

}  // namespace tidemates::GrantedOrders
