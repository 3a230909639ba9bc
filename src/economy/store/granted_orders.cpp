#include "economy/store/granted_orders.h"

#include <algorithm>
#include <ranges>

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
constexpr char kContentsKey[] = "ordergrants";
// For each kind of order apart, so that many of one never push the other out: a product has at most one unfinished
// order, and a message is claimed once, so a few of each are enough.
constexpr std::size_t kRemembered = 16;

bool IsClaim(std::string_view order) { return order.starts_with(kClaimPrefix); }

// With the time, as the test store of each device counts its orders from 1.
std::string NameOf(const services::Purchase& purchase) {
  return fmt::format("{}@{}", purchase.transaction_id, EpochMilliseconds(purchase.receipt.purchase_date));
}

std::vector<std::string> NamesIn(const Json& prefs) {
  std::vector<std::string> orders = Split(AsText(Member(prefs, kKey)).value_or(""), ',');
  std::erase(orders, "");
  return orders;
}

// Order name to the grants it made, as JSON.
Json ContentsIn(const Json& prefs) {
  const std::optional<Json> contents = TryParseJson(AsText(Member(prefs, kContentsKey)).value_or(""));
  return contents && contents->is_object() ? *contents : Json::object();
}

std::optional<std::int64_t> TimeOf(std::string_view order) {
  const std::size_t at = order.rfind('@');
  return at == std::string_view::npos ? std::nullopt : ParseInt64(order.substr(at + 1));
}

// Whether `order`, which `listed` lacks, may have left it: it is older than all the orders of its kind there, which
// fill their share of the list. A list of exactly as many orders in all may have been written by an older version,
// which kept them together, so an order older than all of them may have left it too.
bool MayHaveLeft(const std::vector<std::string>& listed, std::string_view order) {
  const std::optional<std::int64_t> time = TimeOf(order);
  const auto older_than_all = [&](const auto& pick) {
    if (static_cast<std::size_t>(std::ranges::count_if(listed, pick)) < kRemembered) return false;
    std::optional<std::int64_t> oldest;
    for (const std::string& kept : listed | std::views::filter(pick)) {
      if (const std::optional<std::int64_t> at = TimeOf(kept); at && (!oldest || *at < *oldest)) oldest = at;
    }
    return oldest && (!time || *time < *oldest);
  };
  const auto of_kind = [&](const std::string& kept) { return IsClaim(kept) == IsClaim(order); };
  const auto any = [](const std::string&) { return true; };
  return older_than_all(of_kind) || (listed.size() == kRemembered && older_than_all(any));
}

void WriteContents(const Json& contents) {
  App::Game()->SetString(kContentsKey, contents.empty() ? "" : DumpJson(contents), App::Game()->prefs(),
                         std::string("/prefs/") + kContentsKey);
}

void Write(const std::vector<std::string>& orders) {
  App::Game()->SetString(kKey, Join(orders, ","), App::Game()->prefs(), std::string("/prefs/") + kKey);
  // The contents of orders that have left the list go too.
  Json contents = ContentsIn(Member(App::Game()->Savegame(), "prefs"));
  const std::size_t before = contents.size();
  for (auto it = contents.begin(); it != contents.end();) {
    it = std::ranges::count(orders, it.key()) > 0 ? std::next(it) : contents.erase(it);
  }
  if (contents.size() != before) WriteContents(contents);
}

}  // namespace

std::vector<std::string> Names() { return NamesIn(Member(App::Game()->Savegame(), "prefs")); }

void RecordContents(const UnsettledGrant& grant) {
  if (grant.order.empty() || std::ranges::count(Names(), grant.order) == 0) return;
  Json contents = ContentsIn(Member(App::Game()->Savegame(), "prefs"));
  UnsettledGrant recorded = grant;
  recorded.id.clear();
  Json& made = contents[grant.order];
  if (!made.is_array()) made = Json::array();
  made.push_back(ToJson(recorded));
  WriteContents(contents);
}

std::vector<UnsettledGrant> MissingFrom(const Json& kept, const Json& other) {
  const std::vector<std::string> listed = NamesIn(kept);
  const Json contents = ContentsIn(other);
  std::vector<UnsettledGrant> missing;
  for (const std::string& order : NamesIn(other)) {
    if (std::ranges::count(listed, order) > 0 || MayHaveLeft(listed, order)) continue;
    const Json& made = Member(contents, order);
    if (!made.is_array()) continue;  // listed by an older version, which kept no contents
    try {
      for (UnsettledGrant grant : FromJson<std::vector<UnsettledGrant>>(made)) {
        grant.order = order;
        missing.push_back(std::move(grant));
      }
    } catch (const DataError& error) {
      Log::Error("The contents of the order {} cannot be read: {}", order, error.what());
    }
  }
  return missing;
}

bool Has(const services::Purchase& purchase) {
  return !purchase.transaction_id.empty() && std::ranges::count(Names(), NameOf(purchase)) > 0;
}

bool Kept(const services::Purchase& purchase) { return !App::Game()->Dirty() || EarlyGrants::Keeps(NameOf(purchase)); }

void Remember(const std::string& order) {
  std::vector<std::string> orders = Names();
  if (std::ranges::count(orders, order) > 0) return;
  orders.push_back(order);
  const auto same_kind = [&](const std::string& listed) { return IsClaim(listed) == IsClaim(order); };
  if (static_cast<std::size_t>(std::ranges::count_if(orders, same_kind)) > kRemembered) {
    orders.erase(std::ranges::find_if(orders, same_kind));
  }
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
