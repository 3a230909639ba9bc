/*
 * Holds the catalogue of what is sold and the player's choices that await their payment.
 * LoadFromJSON parses and filters a catalogue, then replaces the current one. A choice made by
 * SetLastItemPurchased is kept in memory and in a file, since the payment may be reported at a
 * later launch; TakeLastItemPurchased and FindInPending hand it out and remove it, so that it
 * serves one grant. The pending list is loaded on first use and written after each change.
 */
#include "economy/store/shop_config.h"

#include <algorithm>
#include <charconv>
#include <ranges>

#include "core/app/app.h"
#include "core/state/player_file.h"
#include "economy/store/iap.h"
#include "engine/base/strings.h"
#include "integrations/analytics/analytics.h"
#include "online/backend/firebase_manager.h"

namespace tidemates {

template <>
struct Codec<ShopConfig::Entry> {
  static void Read(const Json& json, ShopConfig::Entry& entry, const ReadContext& context) {
    entry = std::make_shared<ShopConfig::ShopConfigItem>();
    ReadValue(json, *entry, context);
  }
  static Json Write(const ShopConfig::Entry& entry) { return WriteValue(*entry); }
};

namespace {

struct PendingPurchasesData {
  static void Describe(Schema<PendingPurchasesData>& schema) {
    schema.Field("pendingPurchases", &PendingPurchasesData::pendingPurchases);
  }

  std::vector<ShopConfig::Entry> pendingPurchases;
};

// Of a price in US dollars, which the totals spent add up: more than any store asks for one product.
constexpr double kMostDollars = 1'000;

// A price that reads as a number must be one that a store asks; a text that is no number adds nothing to the totals,
// and its entry is sold all the same.
bool HasSoundPrice(const ShopConfig::ShopConfigItem& entry) {
  const std::string trimmed = Trim(entry.basePriceInUsd);
  // The number parser takes no leading plus, so it is cut off and "+4.99" is read as 4.99. "+-5"
  // keeps its plus and so stays a text that is no number, instead of turning into -5.
  const std::string_view text = trimmed.starts_with("+-") ? trimmed : WithoutPrefix(trimmed, "+");
  double dollars = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dollars);
  // The whole text must be used up: "4.99 USD" is no number and passes. One out of range, such as
  // "1e999", still counts as numeric and is refused below, as are "-1", "nan" and "inf".
  const bool numeric = !text.empty() && end == text.data() + text.size() && error != std::errc::invalid_argument;
  if (!numeric || (error == std::errc() && dollars >= 0 && dollars <= kMostDollars)) return true;
  Log::Warning("The store's entry {} costs \"{:.40}\" US dollars, which is refused: a price is a number from 0 to {}",
               entry.uid, text, kMostDollars);
  return false;
}

}  // namespace

REGISTER_COMPONENT(ShopConfig);

void ShopConfig::ShopConfigData::Describe(Schema<ShopConfigData>& schema) {
  schema.Field("uid", &ShopConfigData::uid);
  schema.Field("version", &ShopConfigData::version);
  schema.Field("tag", &ShopConfigData::tag);
  schema.Field("shopItems", &ShopConfigData::shopItems);
  schema.Field("inapps", &ShopConfigData::inapps);
}

ShopConfig::ShopConfigData ShopConfig::ShopConfigData::Parse(std::string_view json) {
  auto data = FromJson<ShopConfigData>(ParseJson(json));
  for (const auto& [key, entry] : data.shopItems) {
    if (!entry) throw DataError(fmt::format("the entry \"{}\" is null", key));
    // The key is the entry's identity, whatever uid the JSON gives; an empty title or prefab falls
    // back to it.
    entry->uid = key;
    if (entry->title.empty()) entry->title = key;
    if (entry->prefab.empty()) entry->prefab = key;
  }
  // A pack that would grant less than it shows, more than one grant may, or nothing at all, is not sold; nor one of no
  // real price.
  std::vector<std::string> refused;
  for (const auto& [key, entry] : data.shopItems) {
    const std::string source = fmt::format("The store's entry {}", key);
    if (entry->content.empty()) {
      Log::Warning("{} grants nothing, and is not sold", source);
      refused.push_back(key);
    } else if (!HasSoundPrice(*entry) || !IsGrantableWhole(entry->content, source)) {
      refused.push_back(key);
    }
  }
  // Erased after the loop, since removing entries while walking through them could upset the
  // iteration.
  for (const std::string& key : refused) data.shopItems.erase(key);
  return data;
}

ShopConfig::Entry ShopConfig::ShopConfigData::Find(std::string_view id) const {
  const Entry* found = shopItems.Find(id);
  return found ? *found : nullptr;
}

void ShopConfig::LoadFromJSON(const std::string& json, bool from_remote) try {
  // Parsed into a local, so malformed JSON ends in the alert and leaves the present catalogue in
  // place.
  ShopConfigData data = ShopConfigData::Parse(json);
  if (data.shopItems.empty() || data.inapps.empty()) {
    data_ = FromJson<ShopConfigData>(ParseJson(FirebaseManager::ShopConfigJsonLocal()));
    return;
  }
  data_ = std::move(data);
  if (Constants::VERBOSE()) {
    Log::Info("Loaded <b><color=cyan>ShopConfig</color></b> Version <b>{}</b> / Tag <b>{}</b> / Count <b>{}</b>",
              data_.version, data_.tag, data_.shopItems.size());
  }
  if (from_remote) App::IAP()->FetchAdditionalProducts(data_.inapps);
} catch (const DataError&) {
  Analytics::Send_DeveloperAlert(Analytics::DEVELOPERALERT_TAG_REMOTE_CONFIG_MALFORMED, "KEY_SHOP");
}

std::vector<ShopConfig::Entry> ShopConfig::GetItemList() const {
  std::vector<Entry> entries;
  for (const auto& [key, entry] : data_.shopItems) entries.push_back(entry);
  // The list is new but its entries are shared with the catalogue. Those of equal order may come
  // in either sequence, as this sort is not stable.
  std::ranges::sort(entries, {}, &ShopConfigItem::order);
  return entries;
}

void ShopConfig::SetLastItemPurchased(Entry entry) {
  lastItemPurchased_ = entry;
  LoadPending().push_back(std::move(entry));
  SavePending();
}

ShopConfig::Entry ShopConfig::TakeLastItemPurchased(std::string_view id) {
  if (!lastItemPurchased_ || (lastItemPurchased_->uid != id && lastItemPurchased_->newpriceid != id)) return nullptr;
  ConsumePending(lastItemPurchased_);
  return std::exchange(lastItemPurchased_, nullptr);
}

ShopConfig::Entry ShopConfig::FindInPending(std::string_view id) {
  if (id.empty()) return nullptr;
  std::vector<Entry>& pending = LoadPending();
  // The newpriceid is tried before the uid: with A whose newpriceid is "gems2" and B whose uid is
  // "gems2", the id "gems2" takes A and leaves B.
  for (const auto product : {&ShopConfigItem::newpriceid, &ShopConfigItem::uid}) {
    const auto matches = [&](const Entry& entry) { return (*entry).*product == id; };
    // The store keeps one unfinished order of a product, for the last choice that reached it: an older entry is a
    // choice that never did, such as one written just before a kill.
    const auto newest = std::ranges::find_if(pending | std::views::reverse, matches);
    if (newest == pending.rend()) continue;
    // Copied before the erase, which invalidates the iterator; the copy also keeps the entry
    // alive.
    Entry entry = *newest;
    std::erase_if(pending, matches);
    SavePending();
    return entry;
  }
  return nullptr;
}

void ShopConfig::ConsumePending(const Entry& entry) {
  std::vector<Entry>& pending = LoadPending();
  // Compares pointers, so it finds the very object that SetLastItemPurchased added, not an equal
  // one. If it was added twice, just the newest goes.
  const auto last = std::find(pending.rbegin(), pending.rend(), entry);
  if (last == pending.rend()) return;
  // A reverse iterator's base lies one past its element: in A, B, A the last A has base 3 and
  // index 2.
  pending.erase(std::prev(last.base()));
  SavePending();
}

std::vector<ShopConfig::Entry>& ShopConfig::LoadPending() {
  if (pendingPurchases_) return *pendingPurchases_;
  // Set before reading, so that a failed read leaves an empty list and is not tried again on each
  // call.
  pendingPurchases_.emplace();
  try {
    const Json stored = PlayerFile::Read(PENDING_ENCRYPTED_FILE).value_or(Json());
    pendingPurchases_ = FromJson<PendingPurchasesData>(stored).pendingPurchases;
    // The searches dereference the entries, so nulls must go.
    std::erase(*pendingPurchases_, nullptr);
  } catch (const DataError& error) {
    Log::Error("The pending purchases could not be read: {}", error.what());
  }
  return *pendingPurchases_;
}

void ShopConfig::SavePending() {
  PlayerFile::Write(PENDING_ENCRYPTED_FILE, ToJson(PendingPurchasesData{LoadPending()}));
}

}  // namespace tidemates
