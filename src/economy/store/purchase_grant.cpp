// Grants what the player bought.
#include "core/app/app.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "economy/items/unsettled_grants.h"
#include "economy/offers/name_list.h"
#include "economy/offers/special_offer.h"
#include "economy/store/granted_orders.h"
#include "economy/store/iap.h"
#include "economy/store/popup_purchase_confirm.h"
#include "economy/store/shop_config.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"

namespace tidemates {
namespace {

ShopConfig::Entry FindBoughtEntry(std::string_view id) {
  ShopConfig& shop = *App::ShopConfig();
  if (ShopConfig::Entry chosen = shop.TakeLastItemPurchased(id)) return chosen;
  if (ShopConfig::Entry pending = shop.FindInPending(id)) return pending;
  if (ShopConfig::Entry listed = shop.Find(id)) return listed;
  if (ShopConfig::Entry offer = SpecialOffer::Find(id)) return offer;
  // A sale whose pending record is gone, or that a push message sold.
  for (const ShopConfig::Entry& entry : shop.GetItemList()) {
    if (!id.empty() && entry->newpriceid == id) return entry;
  }
  return nullptr;
}

void RecordStatistics(const ShopConfig::ShopConfigItem& entry, std::string_view id, std::string_view currency) {
  GrantedOrders::RecordPurchaseFacts(id, currency, entry.basePriceInUsd);
  UnsettledGrants::Note({.product = std::string(id), .currency = std::string(currency), .usd = entry.basePriceInUsd});
}

void CountPurchase(const ShopConfig::ShopConfigItem& entry) {
  if (!entry.name.empty() && (entry.offer || !entry.newpriceid.empty()) && entry.InWindow(NetworkTime::NowTS())) {
    return NameList::Add(Constants::PREFS_OFFERS_PURCHASED, entry.name);
  }
  const std::string counter = "purchased_" + entry.uid;
  Prefs::SetInt(counter, Prefs::GetInt(counter) + 1);
  Prefs::Save();
}

}  // namespace

bool App::OnBuyIAP(const std::string& id, const std::string& currency) {
  const auto entry = FindBoughtEntry(IAP::RemovePrefix(id));
  if (!entry) {
    Log::Warning("Invalid BUY IAP:\n{}", id);
    return false;
  }
  // One that an older catalogue left among the pending purchases may pass the bound of a grant: it is not granted.
  if (!Game()->ItemsAdd(entry->content, "IAP_" + entry->uid)) return false;
  RecordStatistics(*entry, id, currency);
  Game()->Save();
  CountPurchase(*entry);
  SpecialOffer::RecordPurchase(*entry);
  // A failure from here on must not make the store report the purchase again.
  Guarded("a purchase's confirmation", [&] {
    entry->SyncUI();
    PopupPurchaseConfirm::Show([] {});
  });
  return true;
}

}  // namespace tidemates
