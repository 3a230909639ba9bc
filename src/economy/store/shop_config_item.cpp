// One entry of the store's catalogue, and its tile.
#include <algorithm>

#include "core/app/app.h"
#include "economy/offers/name_list.h"
#include "economy/store/iap.h"
#include "economy/store/popup_store.h"
#include "economy/store/shop_config.h"
#include "economy/store/shop_item_ui.h"
#include "engine/base/preferences.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {
namespace {

// The offer flag is tested first, so an offer goes to `offersRoot` whatever it contains. Otherwise
// the first content item alone decides: gems followed by lives lands in `gemsRoot`, while lives
// followed by gems, or an empty content, lands in `ticketsRoot`.
Ref<SceneObject> SectionOf(const ShopConfig::ShopConfigItem& entry, const PopupStore& popup) {
  if (entry.offer) return popup.offersRoot;
  return !entry.content.empty() && entry.content.front().key == "gems" ? popup.gemsRoot : popup.ticketsRoot;
}

}  // namespace

// These strings are the keys of the catalogue's data, so renaming one here needs the same change
// there. `instance_` is left out because it is a scene object made at run time.
void ShopConfig::ShopConfigItem::Describe(Schema<ShopConfigItem>& schema) {
  schema.Field("uid", &ShopConfigItem::uid);
  schema.Field("title", &ShopConfigItem::title);
  schema.Field("prefab", &ShopConfigItem::prefab);
  schema.Field("order", &ShopConfigItem::order);
  schema.Field("hidden", &ShopConfigItem::hidden);
  schema.Field("baseStore", &ShopConfigItem::baseStore);
  schema.Field("label", &ShopConfigItem::label);
  schema.Field("badge", &ShopConfigItem::badge);
  schema.Field("quantityOrig", &ShopConfigItem::quantityOrig);
  schema.Field("info", &ShopConfigItem::info);
  schema.Field("content", &ShopConfigItem::content);
  schema.Field("newpriceid", &ShopConfigItem::newpriceid);
  schema.Field("start", &ShopConfigItem::start);
  schema.Field("end", &ShopConfigItem::end);
  schema.Field("duration", &ShopConfigItem::duration);
  schema.Field("offer", &ShopConfigItem::offer);
  schema.Field("name", &ShopConfigItem::name);
  schema.Field("discount", &ShopConfigItem::discount);
  schema.Field("condition", &ShopConfigItem::condition);
  schema.Field("basePriceInUsd", &ShopConfigItem::basePriceInUsd);
}

bool ShopConfig::ShopConfigItem::Instance(const PopupStore& popup, Seconds delay, std::int64_t now) {
  const std::string& product = now >= start && !newpriceid.empty() ? newpriceid : uid;
  if (!App::IAP()->GetProduct(product)) {
    Log::Warning("Not found Store IAP: {}", product);
    return false;
  }
  // An entry without a prefab uses its own id: uid "gems_small" with an empty prefab loads
  // "StoreItems/gems_small".
  const std::string path = "StoreItems/" + (prefab.empty() ? uid : prefab);
  const Ref<SceneObject> tile = ResourcesEx::LoadTemplate(path);
  if (!tile) Log::Error("--- Not found prefab {} for inapp {}", prefab, uid);
  // The component is looked for on the template, before anything is instantiated, because the call
  // to `Setup` below uses it without a check.
  if (!tile || !tile->GetComponent<ShopItemUI>()) {
    Log::Warning("! ShopItem <b><color=cyan>{}</color></b> not found\nPrefab: {}", uid, path);
    return false;
  }
  instance_ = Instantiate(tile, SectionOf(*this, popup));
  // `shared_from_this` needs this entry to be owned by a `shared_ptr`, as `Entry` does; on a plain
  // object it throws `std::bad_weak_ptr`. The tile thereby shares ownership and can outlive the
  // catalogue that made the entry.
  instance_->GetComponent<ShopItemUI>()->Setup(shared_from_this(), delay, now);
  return true;
}

// This can hide a tile but not show it again. Before a successful `Instance` there is no tile, and
// only the log line remains.
void ShopConfig::ShopConfigItem::SyncUI() const {
  Log::Info("Sync Shop Item:{}", uid);
  if (instance_ && !CheckAvailableAfterPurchases()) instance_->SetActive(false);
}

// Without an IAP object the entry counts as available. Otherwise the regular product must exist
// and be available, even during a sale. The purchased list is consulted for offers only; a sale of
// the same name does not make its entry unavailable.
bool ShopConfig::ShopConfigItem::CheckAvailableAfterPurchases() const {
  const Ref<IAP> iap = App::IAP();
  if (!iap) return true;
  const std::optional<services::Product> product = iap->GetProduct(uid);
  if (!product || !product->available) return false;
  if (uid == "beginner" && Prefs::GetInt("purchased_" + uid) > 0) return false;
  return !(offer && NameList::Has(Constants::PREFS_OFFERS_PURCHASED, name));
}

// The result points into `content`, so it is valid only while the entry lives and that vector is
// not changed.
const GameItem* ShopConfig::ShopConfigItem::FindItem(GameItemType type) const {
  const auto found = std::ranges::find(content, type, &GameItem::type);
  return found == content.end() ? nullptr : &*found;
}

}  // namespace tidemates
