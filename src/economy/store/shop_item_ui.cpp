/*
 * Fills a store tile from its entry and carries a tap through to the purchase. `Setup` stores the
 * entry, and `CustomItem` then decides which product is sold, what prices are shown and whether a
 * countdown runs. That decision is kept in `forSale_` and `uid_`, which a later tap reads instead
 * of deciding again. A purchase made during a sale leads back to `CustomItem`, so the tile can
 * return to its regular price.
 */
#include "economy/store/shop_item_ui.h"

#include <optional>
#include <utility>

#include "core/app/app.h"
#include "core/time/network_time.h"
#include "core/util/util.h"
#include "economy/offers/name_list.h"
#include "economy/store/iap.h"
#include "economy/store/store_motion.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "integrations/analytics/analytics.h"

namespace tidemates {
namespace {

// An empty text hides the label.
void ShowText(const Ref<Label>& label, const std::string& text) {
  if (!label) return;
  SetActive(label, !text.empty());
  label->SetText(text);
}

// A sale needs both a name and a replacement product. With start 100 and end 200 it holds from 100
// up to 199 and is over at 200. Once its name is in the purchased list it is over for this player,
// even inside the window.
bool IsOnSale(const ShopConfig::ShopConfigItem& item, std::int64_t now) {
  return !item.offer && !item.name.empty() && !item.newpriceid.empty() && item.InWindow(now) &&
         !NameList::Has(Constants::PREFS_OFFERS_PURCHASED, item.name);
}

}  // namespace

REGISTER_COMPONENT(ShopItemUI);

void ShopItemUI::Describe(Schema<ShopItemUI>& schema) {
  schema.Field("root", &ShopItemUI::root_).Required();
  schema.Field("ease", &ShopItemUI::ease_);
  schema.Field("gemsQuantity", &ShopItemUI::gemsQuantity_);
  schema.Field("ticketsQuantity", &ShopItemUI::ticketsQuantity_);
  schema.Field("quantityOrig", &ShopItemUI::quantityOrig_);
  schema.Field("info", &ShopItemUI::info_);
  schema.Field("price", &ShopItemUI::price_).Required();
  schema.Field("priceOrig", &ShopItemUI::priceOrig_);
  schema.Field("timer", &ShopItemUI::timer_);
  schema.Field("mostPopular", &ShopItemUI::mostPopular_);
  schema.Field("bestOffer", &ShopItemUI::bestOffer_);
  schema.Field("button", &ShopItemUI::button_).Required();
}

void ShopItemUI::Setup(ShopConfig::Entry item, Seconds delay, std::int64_t now) {
  // Clearing first keeps a second `Setup` on the same tile from making one tap start two
  // purchases.
  button_->onClick.Clear();
  button_->onClick.Subscribe(this, &ShopItemUI::OnPurchase);
  // The entry must be stored before the calls below, which read it through `item_`.
  item_ = std::move(item);
  UpdateQuantities();
  CustomItem(now);
  SetActive(mostPopular_, item_->badge == "most_popular");
  SetActive(bestOffer_, item_->badge == "best_offer");
  ShowText(quantityOrig_, item_->quantityOrig > 0 ? Core::Util::NumberToString(item_->quantityOrig) : "");
  ShowText(info_, item_->info);
  SlideIn(root_, delay, ease_);
}

// What the pack grants of each balance, however many of its items make it up.
void ShopItemUI::UpdateQuantities() {
  for (const auto& [kind, label] :
       {std::pair{GameItemType::gems, gemsQuantity_}, {GameItemType::lives, ticketsQuantity_}}) {
    // The optional tells "no item of this kind" from a total of zero. Items of 100 and 50 gems
    // show 150; a pack without gems leaves the gem label as the template has it.
    std::optional<int> total;
    for (const GameItem& item : item_->content) {
      if (item.type() == kind) total = total.value_or(0) + item.quantity;
    }
    if (total) ShowText(label, Core::Util::NumberToString(*total));
  }
}

void ShopItemUI::CustomItem(std::int64_t now) {
  forSale_ = IsOnSale(*item_, now);
  uid_ = forSale_ ? item_->newpriceid : item_->uid;
  price_->SetText(App::IAP()->GetLocalizedText(uid_));
  // During a sale the regular product's price appears beside the sale price; otherwise the empty
  // text hides it.
  ShowText(priceOrig_, forSale_ ? App::IAP()->GetLocalizedText(item_->uid) : "");

  // This method runs again after a purchase, so the earlier countdown must end first, or two
  // routines would write to the same label.
  countdown_.Stop();
  if (!timer_) return;
  // An open-ended sale or offer has an end of 0 and so nothing to count down to.
  const bool timed = (forSale_ || item_->offer) && item_->end != 0;
  timer_->Object()->Parent()->SetActive(timed);
  // A task, so that it goes on after another popup has covered the store.
  if (timed) countdown_ = tidemates::StartRoutine(this, CR_Timer(), {}, FiberKind::Task);
}

// If the end has already passed, `CountDownTo` finishes without waiting and the timer's parent is
// hidden again.
Routine ShopItemUI::CR_Timer() {
  co_await CountDownTo(timer_, item_->end);
  timer_->Object()->Parent()->SetActive(false);
}

void ShopItemUI::OnPurchase() {
  Analytics::Send_StoreTapProduct(uid_);
  // Only a tile on sale can change its price through a purchase, so the others do not listen.
  if (forSale_) IAP::onPurchase.Subscribe(this, &ShopItemUI::OnPurchaseEvent);
  // The entry is recorded before the purchase starts, so that it can be found when the result
  // arrives.
  App::ShopConfig()->SetLastItemPurchased(item_);
  App::IAP()->DoBuyConsumableAsync(uid_);
}

// The product id is not needed, as `CustomItem` works the state out afresh from the entry, the
// time and the purchased list.
void ShopItemUI::OnPurchaseEvent(const std::string& /*product_id*/) {
  IAP::onPurchase.Unsubscribe(this);
  CustomItem(NetworkTime::NowTS());
}

}  // namespace tidemates
