/*
 * Looks an offer up in the shop catalogue, decides whether to announce it, and fills a popup with
 * its contents. Show does not ask ShouldShow, so a caller that wants the conditions applied asks
 * first. A click on a popup button ends in Claim, which opens the store page and puts the offer on
 * the seen list that ShouldShow reads.
 */
#include "economy/offers/popup_limited_time_offer.h"

#include "core/app/app.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "economy/offers/name_list.h"
#include "economy/store/popup_store.h"
#include "economy/store/shop_item_ui_pack_item.h"
#include "engine/ui/label.h"
#include "home/library/library_footer_ui.h"
#include "home/library/runner_library.h"

namespace tidemates {

REGISTER_COMPONENT(PopupLimitedTimeOffer);

void PopupLimitedTimeOffer::Describe(Schema<PopupLimitedTimeOffer>& schema) {
  schema.Base<Popup>();
  schema.Field("gemsAmount", &PopupLimitedTimeOffer::gemsAmount_).Required();
  schema.Field("gemsAmount2", &PopupLimitedTimeOffer::gemsAmount2_).Required();
  schema.Field("oneItem", &PopupLimitedTimeOffer::oneItem_).Required();
  schema.Field("twoItems", &PopupLimitedTimeOffer::twoItems_).Required();
  schema.Field("customItem", &PopupLimitedTimeOffer::customItem_).Required();
}

ShopConfig::Entry PopupLimitedTimeOffer::GetOffer(std::string_view name) {
  const std::vector<ShopConfig::Entry> entries = App::ShopConfig()->GetItemList();
  const auto found = std::ranges::find(entries, name, &ShopConfig::ShopConfigItem::prefab);
  // The end check comes before the dereference below. An empty name is refused even if some entry
  // has an empty template.
  if (name.empty() || found == entries.end()) return nullptr;
  const ShopConfig::ShopConfigItem& item = **found;
  const bool live = item.offer && !item.hidden && item.end != 0 && !PopupStore::HasOfferExpired(item) &&
                    item.CheckAvailableAfterPurchases();
  return live ? *found : nullptr;
}

bool PopupLimitedTimeOffer::ShouldShow(std::string_view name) {
  // The starter offer has a purchase record of its own, which rules it out before the catalogue is
  // searched.
  if (name == "offer_starter" && App::Game()->StarterOfferPurchased()) {
    Log::Info("-- Starter offer should NOT show");
    return false;
  }
  const ShopConfig::Entry offer = GetOffer(name);
  return offer && !NameList::Has(Constants::PREFS_LIMITED_OFFER_POPUP_SEEN, offer->prefab);
}

void PopupLimitedTimeOffer::Show(std::string_view name) {
  const auto popup = PopupManager::Create<PopupLimitedTimeOffer>("PopupLimitedTimeOffer", /*from_build=*/false);
  if (!popup) return;
  popup->Initialize(name);
  PopupManager::Instance()->Show(popup);
}

void PopupLimitedTimeOffer::Initialize(std::string_view name) {
  offer_ = GetOffer(name);
  // One item shows the first layout, two or more the second; a missing or empty offer hides both.
  const std::size_t count = offer_ ? offer_->content.size() : 0;
  oneItem_->SetActive(count == 1);
  twoItems_->SetActive(count > 1);
  if (count == 0) return;

  if (const GameItem* gems = offer_->FindItem(GameItemType::gems)) {
    // Both layouts have a gems label, so both are set whichever is showing.
    for (const auto& label : {gemsAmount_, gemsAmount2_}) label->SetText(Core::Util::NumberToString(gems->quantity));
  }
  const auto other = std::ranges::find_if(
      offer_->content, [](const GameItem& item) { return !item.key.empty() && item.type() != GameItemType::gems; });
  // The second layout has one slot besides the gems, which takes the first other item that has a
  // key.
  if (count > 1 && other != offer_->content.end()) customItem_->Setup(*other, this);
}

void PopupLimitedTimeOffer::Claim() {
  if (const Ref<RunnerLibrary> home = RunnerLibrary::GetInstance()) home->FooterUI()->ButtonSectionSelected("store");
  // Noted here and not in Show, so an offer that was merely displayed can still be announced
  // again.
  if (offer_) NameList::Add(Constants::PREFS_LIMITED_OFFER_POPUP_SEEN, offer_->prefab);
  Done();
}

}  // namespace tidemates
