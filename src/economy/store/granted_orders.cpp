#include "economy/store/granted_orders.h"

#include <algorithm>
#include <functional>
#include <ranges>

#include "core/app/app.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "economy/items/early_grants.h"
#include "economy/items/unsettled_grants.h"
#include "economy/store/held_orders.h"
#include "economy/store/iap.h"
#include "engine/base/clock.h"
#include "engine/base/strings.h"
#include "services/backend/backend.h"

namespace tidemates::GrantedOrders {
namespace {

constexpr char kKey[] = "grantedorders";
constexpr char kContentsKey[] = "ordergrants";
// For each kind of order apart, so that many of one never push the other out: a product has at most one unfinished
// order, and a message is claimed once, so a few of each are enough to know an order that the store reports again.
constexpr std::size_t kRemembered = 16;
// What each order granted is kept far longer, for the other save that may lack it: until it is this much older than
// the save's latest order. One that is older than the latest by the margin less may have left a list already.
constexpr std::chrono::milliseconds kRecordsKept = std::chrono::days(180);
constexpr std::chrono::milliseconds kMayHaveLeft = kRecordsKept - std::chrono::days(30);
// The records' format: users, each with the contents that their orders granted, each with its orders' names. An older
// version kept an object of order names, each with its grants.
constexpr char kUsers[] = "users";

// What an order granted, and under whom.
struct Record {
  std::string user;
  Json grants = Json::array();  // of `UnsettledGrant`, without the members that are the order's own
};
using Records = std::map<std::string, Record, std::less<>>;

bool IsClaim(std::string_view order) { return order.starts_with(kClaimPrefix); }

// With the time, as saves of older versions name them.
std::string NameOf(const services::Purchase& purchase) {
  return fmt::format("{}@{}", purchase.transaction_id, EpochMilliseconds(purchase.receipt.purchase_date));
}

std::vector<std::string> NamesIn(const Json& prefs) {
  std::vector<std::string> orders = Split(AsText(Member(prefs, kKey)).value_or(""), ',');
  std::erase(orders, "");
  return orders;
}

Records RecordsIn(const Json& prefs) {
  const std::optional<Json> text = TryParseJson(AsText(Member(prefs, kContentsKey)).value_or(""));
  Records records;
  if (!text || !text->is_object()) return records;
  if (!text->contains(kUsers)) {
    for (const auto& [order, grants] : text->items()) {
      if (grants.is_array()) records[order] = {.grants = grants};
    }
    return records;
  }
  for (const auto& [user, contents] : Member(*text, kUsers).items()) {
    if (!contents.is_object()) continue;
    for (const auto& [granted, orders] : contents.items()) {
      const std::optional<Json> grants = TryParseJson(granted);
      if (!grants || !grants->is_array() || !orders.is_string()) continue;
      for (const std::string& order : Split(orders.get<std::string>(), ' ', EmptyParts::Drop)) {
        records[order] = {.user = user, .grants = *grants};
      }
    }
  }
  return records;
}

bool IsCurrentFormat(const Json& prefs) {
  const std::optional<Json> text = TryParseJson(AsText(Member(prefs, kContentsKey)).value_or(""));
  return text && text->is_object() && text->contains(kUsers);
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

std::optional<std::int64_t> Latest(const Records& records) {
  std::optional<std::int64_t> latest;
  for (const auto& [order, record] : records) {
    if (const std::optional<std::int64_t> at = TimeOf(order); at && (!latest || *at > *latest)) latest = at;
  }
  return latest;
}

// Whether `order` is older than `latest`, the time of a save's latest order, by `age`.
bool OlderBy(std::optional<std::int64_t> latest, std::string_view order, std::chrono::milliseconds age) {
  const std::optional<std::int64_t> time = TimeOf(order);
  return latest && time && *time < *latest - age.count();
}

// One line of names for each user and contents: a thousand purchases of a pack cost little more than their names.
std::string TextOf(Records records) {
  const std::optional<std::int64_t> latest = Latest(records);
  std::erase_if(records, [&latest](const auto& entry) { return OlderBy(latest, entry.first, kRecordsKept); });
  Json users = Json::object();
  for (const auto& [order, record] : records) {
    Json& line = users[record.user][DumpJson(record.grants)];
    line = line.is_string() ? line.get<std::string>() + " " + order : order;
  }
  return records.empty() ? "" : DumpJson(Json{{kUsers, users}});
}

void WriteRecords(Records records) {
  App::Game()->SetString(kContentsKey, TextOf(std::move(records)), App::Game()->prefs(),
                         std::string("/prefs/") + kContentsKey);
}

// Whether any record of `from` became `to`'s.
bool Reown(Records& records, std::string_view from, std::string_view to) {
  bool changed = false;
  for (auto& [order, record] : records) {
    if (from.empty() || record.user != from) continue;
    record.user = to;
    changed = true;
  }
  return changed;
}

Records StoredRecords() { return RecordsIn(Member(App::Game()->Savegame(), "prefs")); }

void Write(const std::vector<std::string>& orders) {
  App::Game()->SetString(kKey, Join(orders, ","), App::Game()->prefs(), std::string("/prefs/") + kKey);
}

// Without the members that are the same for every grant, and those of the order itself.
Json Compact(const UnsettledGrant& grant) {
  static const Json defaults = ToJson(UnsettledGrant());
  Json json = ToJson(grant);
  for (const char* own : {"id", "order", "user"}) json.erase(own);
  for (auto it = json.begin(); it != json.end();) {
    it = *it == Member(defaults, it.key()) ? json.erase(it) : std::next(it);
  }
  if (const auto items = json.find("items"); items != json.end()) {
    for (Json& item : *items) item.erase("type");  // follows from the key
  }
  return json;
}

// The grants that the records picked made, each with its order and its user.
std::vector<UnsettledGrant> GrantsOf(const Records& records,
                                     const std::function<bool(const std::string&, const Record&)>& pick) {
  std::vector<UnsettledGrant> grants;
  for (const auto& [order, record] : records) {
    if (!pick(order, record)) continue;
    try {
      for (UnsettledGrant grant : FromJson<std::vector<UnsettledGrant>>(record.grants)) {
        grant.order = order;
        grant.user = record.user;
        grants.push_back(std::move(grant));
      }
    } catch (const DataError& error) {
      Log::Error("The contents of the order {} cannot be read: {}", order, error.what());
    }
  }
  return grants;
}

}  // namespace

std::vector<std::string> Names() { return NamesIn(Member(App::Game()->Savegame(), "prefs")); }

std::string Owner() {
  if (!services::Has<services::Backend>()) return {};
  // The device's own anonymous account too: linking a sign-in keeps its id, so what it paid stays that account's.
  const std::optional<services::User> user = services::Get<services::Backend>().Auth().CurrentUser();
  return user ? user->id : std::string();
}

void RecordContents(const UnsettledGrant& grant) {
  if (grant.order.empty() || std::ranges::count(Names(), grant.order) == 0) return;
  Records records = StoredRecords();
  Record& record = records[grant.order];
  if (!grant.user.empty()) record.user = grant.user;
  record.grants.push_back(Compact(grant));
  WriteRecords(std::move(records));
}

std::vector<UnsettledGrant> MissingFrom(const Json& kept, const Json& other, std::string_view user) {
  const std::vector<std::string> listed = NamesIn(kept);
  const Records held = RecordsIn(kept);
  // A save of an older version kept the contents of its last few orders only.
  const bool partial = !IsCurrentFormat(kept);
  const std::optional<std::int64_t> latest = Latest(held);
  return GrantsOf(RecordsIn(other), [&](const std::string& order, const Record& record) {
    if (!user.empty() && !record.user.empty() && record.user != user) return false;
    if (std::ranges::count(listed, order) > 0 || held.contains(order)) return false;
    return !(partial && MayHaveLeft(listed, order)) && !OlderBy(latest, order, kMayHaveLeft);
  });
}

std::vector<UnsettledGrant> OthersIn(const Json& prefs, std::string_view user) {
  return GrantsOf(RecordsIn(prefs), [&](const std::string&, const Record& record) {
    return !record.user.empty() && record.user != user;
  });
}

void KeepOnlyFor(std::string_view user) {
  Records records = StoredRecords();
  if (std::erase_if(records,
                    [&](const auto& entry) { return !entry.second.user.empty() && entry.second.user != user; }) > 0) {
    WriteRecords(std::move(records));
  }
}

Json Adopted(Json prefs, std::string_view from, std::string_view to) {
  Records records = RecordsIn(prefs);
  if (Reown(records, from, to) && prefs.is_object()) prefs[kContentsKey] = TextOf(std::move(records));
  return prefs;
}

void Adopt(std::string_view from, std::string_view to) {
  Records records = StoredRecords();
  if (Reown(records, from, to)) WriteRecords(std::move(records));
}

bool Lists(std::string_view order) { return std::ranges::count(Names(), order) > 0 || StoredRecords().contains(order); }

// An order that waits here for another account is that account's, whose save is to grant it.
bool Has(const services::Purchase& purchase) {
  return !purchase.transaction_id.empty() && (Lists(NameOf(purchase)) || HeldOrders::Holds(NameOf(purchase)));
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
  Records records = StoredRecords();
  if (records.erase(order) > 0) WriteRecords(std::move(records));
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
