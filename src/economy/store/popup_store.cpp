/*
 * Builds the store's tiles from the catalogue, for the popup and for the home's page alike. Both
 * go through CreateStore, which fills the sections and raises OnStoreOpened: Show calls it for the
 * popup, OnEnabled for the page. FillStore clears everything and starts again, first with the base
 * entries and, after a tap on the button for more offers, with the full list. It sets the
 * sections' visibility late, as that depends on which tiles were placed.
 */
#include "economy/store/popup_store.h"

#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "economy/ads/home_rewarded_ad.h"
#include "economy/ads/shop_item_ad.h"
#include "economy/store/store_motion.h"
#include "economy/store/xsolla_manager.h"
#include "engine/base/strings.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "home/library/runner_library.h"
#include "integrations/analytics/analytics.h"
#include "online/downloads/resources_ex.h"

namespace tidemates {
namespace {

constexpr char kPopupName[] = "PopupStore";
constexpr Seconds kTileInterval = 0.05s;

bool IsStoreOpen() {
  const Ref<Popup> front = PopupManager::Instance()->FrontPopup();
  const Ref<RunnerLibrary> home = RunnerLibrary::GetInstance();
  return (front && front->Object()->Name() == kPopupName) || (home && home->IsStorePageOpen());
}

// Hidden first, so that the layout of this frame no longer counts it.
void Discard(const Ref<SceneObject>& object) {
  if (!object) return;
  object->SetActive(false);
  Destroy(object);
}

// Inactive children are passed over because tiles that Discard has hidden may still hang under the
// root.
Ref<SceneObject> FirstTile(const SceneObject& root) {
  for (const Ref<SceneObject>& tile : root.Children()) {
    if (tile->ActiveSelf()) return tile;
  }
  return nullptr;
}

// Works on the copy that GetItemList returns, so what is erased here stays in the catalogue and
// can still be found for a grant.
std::vector<ShopConfig::Entry> EntriesOnSale() {
  std::vector<ShopConfig::Entry> entries = App::ShopConfig()->GetItemList();
  std::erase_if(entries, [](const ShopConfig::Entry& entry) {
    return !entry->CheckAvailableAfterPurchases() || PopupStore::HasOfferExpired(*entry);
  });
  if (App::Game()->StarterOfferPurchased()) {
    std::erase_if(entries, [](const ShopConfig::Entry& entry) { return Contains(entry->uid, "offer_starter"); });
    Log::Info(" -- Started Offer already purchased and hidden");
  }
  return entries;
}

}  // namespace

REGISTER_COMPONENT(PopupStore);

void PopupStore::Describe(Schema<PopupStore>& schema) {
  schema.Base<Popup>();
  schema.Field("webshopBannerImage", &PopupStore::webshopBannerImage_).Required();
  schema.Field("webshopButton", &PopupStore::webshopButton_).Required();
  schema.Field("offersRoot", &PopupStore::offersRoot).Required();
  schema.Field("gemsRoot", &PopupStore::gemsRoot).Required();
  schema.Field("ticketsRoot", &PopupStore::ticketsRoot).Required();
  schema.Field("noProductsFound", &PopupStore::noProductsFound_).Required();
  schema.Field("isPopup", &PopupStore::isPopup_);
}

void PopupStore::Show(const std::string& store_context, Action on_close) {
  if (IsStoreOpen()) return;
  const auto popup = PopupManager::Create<PopupStore>(kPopupName);
  if (!popup) return;
  popup->onClose_ = std::move(on_close);
  PopupManager::Instance()->Show(popup);
  // OnEnabled fills the store only where isPopup is off, so the popup is filled here.
  popup->CreateStore();
  Analytics::Send_OpenStore(store_context, popup);
}

bool PopupStore::HasOfferExpired(const ShopConfig::ShopConfigItem& item) {
  // An entry that is no offer does not expire; an offer without a name counts as expired whatever
  // its window.
  return item.offer && (item.name.empty() || !item.InWindow(NetworkTime::NowTS()));
}

void PopupStore::OpenFullStore() {
  AudioManager::Play("Ui_Tap_Basic");
  // Goes past CreateStore, so OnStoreOpened is not raised a second time for the same visit.
  FillStore(true);
}

void PopupStore::RefreshUI() const { ForceRebuildLayout(Content()); }

Ref<SceneObject> PopupStore::FirstOffer() const { return FirstTile(*offersRoot); }

void PopupStore::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  if (ButtonKey(button_tag) == "close") Done(onClose_);
}

void PopupStore::OnEnabled() {
  if (!isPopup_) CreateStore();
}

void PopupStore::CreateStore() {
  FillStore(false);
  OnStoreOpened.Raise(true);
}

void PopupStore::FillStore(bool full_mode) {
  Clear();
  // Stays 0 without a connection, so the notice for an empty store also serves offline.
  int count = 0;
  if (App::HasInternet()) {
    if (App::Xsolla()->WebshopEnabledForUser()) App::Xsolla()->ShowWebshopBanner(webshopBannerImage_, webshopButton_);
    if (HomeRewardedAd::ItemInShop() && HomeRewardedAd::AdEnabled()) {
      InstantiateTemplate("StoreItems/ads", gemsRoot)->GetComponent<ShopItemAd>()->Initialize(0s);
    }
    count = PlaceTiles(full_mode);
  }
  noProductsFound_->SetActive(count == 0);
  // A section shows while it has at least one active tile, so the ad's tile alone keeps the gems
  // visible.
  for (const auto& root : {offersRoot, gemsRoot, ticketsRoot}) root->Parent()->SetActive(bool(FirstTile(*root)));
  RefreshUI();
}

void PopupStore::Clear() {
  Discard(std::exchange(moreOffers_, nullptr));
  SetActive(webshopButton_, false);
  for (const auto& root : {offersRoot, gemsRoot, ticketsRoot}) {
    std::ranges::for_each(root->Children(), &Discard);
    // Sections hidden by the last filling are shown again; FillStore decides anew once the tiles
    // are in place.
    root->Parent()->SetActive(true);
  }
}

int PopupStore::PlaceTiles(bool full_mode) {
  const std::vector<ShopConfig::Entry> entries = EntriesOnSale();
  const std::int64_t now = NetworkTime::NowTS();
  Seconds delay{};
  int count = 0;
  for (const ShopConfig::Entry& entry : entries) {
    if (entry->hidden || !(entry->baseStore || full_mode)) continue;
    if (entry->Instance(*this, delay, now)) ++count;
    // Three tiles start at 0, 0.05 and 0.1 seconds, and the button for more offers follows at
    // 0.15. An entry whose Instance returns false uses up its step as well.
    delay += kTileInterval;
  }
  Log::Info("Store - Total Products Found: {}", count);
  // With 8 tiles from 12 entries on sale the button appears; with 12 of 12, or in full mode, it
  // does not.
  if (!full_mode && count > 0 && std::cmp_less(count, entries.size())) PlaceMoreOffers(delay);
  return count;
}

void PopupStore::PlaceMoreOffers(Seconds delay) {
  const Ref<SceneObject> button = ResourcesEx::LoadTemplate("StoreItems/moreOffers");
  if (!button) return;
  moreOffers_ = Instantiate(button, Content());
  // Below the gems: at the end of the list it would lie out of sight.
  moreOffers_->SetSiblingIndex(gemsRoot->Parent()->SiblingIndex() + 1);
  moreOffers_->GetComponentInChildren<Button>()->onClick.Subscribe(this, &PopupStore::OpenFullStore);
  SlideIn(moreOffers_->Find("Root"), delay);
}

}  // namespace tidemates
