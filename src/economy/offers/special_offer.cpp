/*
 * Picks one special offer from the remote list, remembers it in the preferences and decides when
 * it is over. LoadJson replaces the list and restores the remembered offer through LoadSelected.
 * After that IsActive drives the cycle: it keeps a valid offer, or cleans it and selects the next.
 * Three preferences carry the state between launches: the running name, its deadline, and the
 * growing lists of selected and purchased names, which keep an offer from being chosen twice.
 */
#include "economy/offers/special_offer.h"

#include <algorithm>
#include <climits>

#include "core/app/app.h"
#include "core/config/config.h"
#include "core/time/network_time.h"
#include "economy/offers/name_list.h"
#include "economy/store/iap.h"
#include "engine/base/preferences.h"
#include "integrations/analytics/analytics.h"
#include "online/rules/business_rules.h"

namespace tidemates::SpecialOffer {
namespace {

using Offer = ShopConfig::ShopConfigItem;

// Of an offer's duration, in seconds from its selection: 0 runs it until its window closes.
constexpr Config::Bounds kDurationBounds{.low = 0, .high = 30 * 24 * 3600, .fallback = 0};

ShopConfig::ShopConfigData data;
ShopConfig::Entry selected;

template <class Predicate>
ShopConfig::Entry FirstOffer(Predicate matches) {
  for (const auto& [key, entry] : data.shopItems) {
    if (matches(*entry)) return entry;
  }
  return nullptr;
}

ShopConfig::Entry FindByName(const std::string& name) {
  return FirstOffer([&](const Offer& offer) { return offer.name == name; });
}

bool StoreIsReady() { return App::IAP() && App::IAP()->Initialized(); }
// Needs App::IAP() to exist; IsActive and LoadSelected make sure of that through StoreIsReady.
bool HasProduct(const Offer& offer) { return App::IAP()->GetProduct(offer.uid).has_value(); }

bool HasTimeLeft(const Offer& offer) {
  const std::int64_t now = NetworkTime::NowTS();
  const int end = Prefs::GetInt(Constants::PREFS_SPECIAL_OFFER_END);
  // A stored deadline replaces the window: an offer of 3600 seconds selected at 1000 runs until
  // 4600, even if its window closes at 2000.
  return offer.duration != 0 && end != 0 ? now < end : offer.InWindow(now);
}

bool IsValidApartFromProduct(const ShopConfig::Entry& entry) {
  // The list is searched again because the entry may come from a list that has since been
  // replaced.
  return entry && !entry->uid.empty() && !entry->name.empty() && Find(entry->uid) && ContainsName(entry->name) &&
         HasTimeLeft(*entry) && !AlreadyPurchased(entry->name);
}

}  // namespace

void LoadJson(std::string_view json) try {
  if (json.empty()) return;
  // Parse throws before the assignment, so a malformed text leaves the earlier list in place.
  data = ShopConfig::ShopConfigData::Parse(json);
  // Held before it is added to a time: a duration out of its range would end the offer as it is chosen, for good.
  for (const auto& [key, offer] : data.shopItems) {
    offer->duration = static_cast<int>(Config::InBounds(
        offer->duration, kDurationBounds, fmt::format("The special offer {}'s duration in seconds", key)));
  }
  LoadSelected();
} catch (const DataError&) {
  Analytics::Send_DeveloperAlert(Analytics::DEVELOPERALERT_TAG_REMOTE_CONFIG_MALFORMED, "KEY_SPECIALOFFER");
}

void CleanInstance() {
  data = {};
  selected = nullptr;
}

bool IsActive() {
  // Before the store is ready no product can be looked up, so nothing is cleaned or selected yet.
  if (!StoreIsReady()) return IsValidApartFromProduct(selected);
  if (IsValid(selected)) return true;
  CleanSelected();
  SelectOffer();
  return selected != nullptr;
}

ShopConfig::Entry GetActiveOffer() { return selected; }

bool IsValid(const ShopConfig::Entry& entry) { return IsValidApartFromProduct(entry) && HasProduct(*entry); }

bool PopupSeen() { return selected && selected->name == Prefs::GetString(Constants::PREFS_SPECIAL_OFFER_POPUP_SEEN); }

ShopConfig::Entry Find(std::string_view id) { return data.Find(id); }

std::int64_t EndTime(const Offer& offer) {
  return offer.duration != 0 ? Prefs::GetInt(Constants::PREFS_SPECIAL_OFFER_END) : offer.end;
}

void SelectOffer() {
  const std::int64_t now = NetworkTime::NowTS();
  // The first match in the list's own order wins. The condition is checked last, only for offers
  // that pass everything else.
  const ShopConfig::Entry chosen = FirstOffer([now](const Offer& offer) {
    return offer.InWindow(now) && !AlreadySelected(offer.name) && !AlreadyPurchased(offer.name) && HasProduct(offer) &&
           (offer.condition.empty() || BusinessRules::CheckCondition(offer.condition));
  });
  if (!chosen || chosen->name.empty()) return;
  selected = chosen;
  if (chosen->duration != 0) {
    // The preference holds an int, so the deadline is capped at its largest value.
    const std::int64_t end = std::min<std::int64_t>(now + chosen->duration, INT_MAX);
    Prefs::SetInt(Constants::PREFS_SPECIAL_OFFER_END, static_cast<int>(end));
  }
  Prefs::SetString(Constants::PREFS_SPECIAL_OFFERS_CURRENT, chosen->name);
  // Add also saves the preferences, which covers the deadline and the current name set just
  // before.
  NameList::Add(Constants::PREFS_SPECIAL_OFFERS_SELECTED, chosen->name);
}

void LoadSelected() {
  selected = nullptr;
  const std::string name = Prefs::GetString(Constants::PREFS_SPECIAL_OFFERS_CURRENT);
  // Without a list the remembered name can't be judged, so it stays for the next load.
  if (name.empty() || data.shopItems.empty()) return;
  selected = FindByName(name);
  // At launch the list arrives before the store has named its products.
  if (!IsValidApartFromProduct(selected) || (StoreIsReady() && !HasProduct(*selected))) CleanSelected();
}

// The list of selected names stays, so a cleaned offer is not selected again.
void CleanSelected() {
  selected = nullptr;
  Prefs::DeleteKey(Constants::PREFS_SPECIAL_OFFERS_CURRENT);
  Prefs::DeleteKey(Constants::PREFS_SPECIAL_OFFER_END);
  Prefs::Save();
}

void RecordPurchase(const Offer& entry) {
  const bool listed = !entry.name.empty() && Find(entry.uid) && ContainsName(entry.name);
  if (listed && !AlreadyPurchased(entry.name)) NameList::Add(Constants::PREFS_SPECIAL_OFFERS_PURCHASED, entry.name);
}

bool AlreadyPurchased(const std::string& name) {
  return NameList::Has(Constants::PREFS_SPECIAL_OFFERS_PURCHASED, name);
}

bool AlreadySelected(const std::string& name) { return NameList::Has(Constants::PREFS_SPECIAL_OFFERS_SELECTED, name); }

bool ContainsName(const std::string& name) { return FindByName(name) != nullptr; }

}  // namespace tidemates::SpecialOffer
