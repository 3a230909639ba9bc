#include "economy/offers/popup_special_offer.h"

#include <re2/re2.h>

#include "core/app/app.h"
#include "core/popups/popup_manager.h"
#include "core/util/util.h"
#include "economy/offers/special_offer.h"
#include "economy/store/iap.h"
#include "economy/store/shop_item_ui_pack_item.h"
#include "economy/store/store_motion.h"
#include "engine/base/preferences.h"
#include "engine/text/rich_text.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(PopupSpecialOffer);

void PopupSpecialOffer::Describe(Schema<PopupSpecialOffer>& schema) {
  schema.Base<Popup>();
  schema.Field("m_price", &PopupSpecialOffer::price_).Required();
  schema.Field("m_discount", &PopupSpecialOffer::discount_);
  schema.Field("m_timer", &PopupSpecialOffer::timerLabel_).Required();
  schema.Field("m_gemsQuantity", &PopupSpecialOffer::gemsQuantity_).Required();
  schema.Field("m_itemTemplate", &PopupSpecialOffer::itemTemplate_).Required();
  schema.Field("m_itemRoot", &PopupSpecialOffer::itemRoot_).Required();
  schema.Field("timer", &PopupSpecialOffer::timer_).Required();
  schema.Field("icons", &PopupSpecialOffer::icons_);
}

void PopupSpecialOffer::Show(Action on_hide) {
  if (!SpecialOffer::GetActiveOffer()) return;
  const auto popup = PopupManager::Create<PopupSpecialOffer>("PopupSpecialOffer");
  if (!popup) return;
  popup->data_ = SpecialOffer::GetActiveOffer();
  popup->onHide_ = std::move(on_hide);
  popup->Initialize();
  PopupManager::Instance()->Show(popup);
}

void PopupSpecialOffer::Initialize() {
  // From the start: a deferred payment may arrive while the offer is being looked at again.
  IAP::onPurchase.Subscribe(this, &PopupSpecialOffer::onPurchase);
  price_->SetText(App::IAP()->GetLocalizedText(data_->uid));
  if (discount_) ShowDiscount();
  // All of the offer's gems, however many of its items make them up.
  if (data_->FindItem(GameItemType::gems)) {
    int gems = 0;
    for (const GameItem& item : data_->content) gems += item.type() == GameItemType::gems ? item.quantity : 0;
    gemsQuantity_->SetText(Core::Util::NumberToString(gems));
  }
  SetActive(itemTemplate_, false);
  for (const GameItem& item : data_->content) {
    if (!item.key.empty() && item.type() != GameItemType::gems) AddRow(item);
  }
  timer_->SetActive(SpecialOffer::HasCountdown(*data_));
}

// The backend's words, without any tags it holds (the label reads no markup, and a tag shown raw is no seal). Nothing
// fills a placeholder such as "{0}": a text that holds one is not shown, nor its seal, as for an offer without a
// discount.
void PopupSpecialOffer::ShowDiscount() {
  const std::string& discount = data_->discount;
  const bool placeholder = RE2::PartialMatch(discount, R"(\{\s*\d*\s*\})");
  if (placeholder)
    Log::Warning("The discount \"{}\" of the offer {} is not shown: nothing fills its placeholder", discount,
                 data_->uid);
  const bool shown = !discount.empty() && !placeholder;
  SetActive(discount_->Object()->Parent(), shown);
  if (shown) discount_->SetText(StripTags(discount) + "\nOFF!");
}

void PopupSpecialOffer::AddRow(const GameItem& item) try {
  Instantiate(itemTemplate_, itemRoot_)->Setup(item, this);
} catch (const std::exception& error) {
  Log::Error("Error in the shop config:\n{}", error.what());
}

void PopupSpecialOffer::OnShowed() {
  Popup::OnShowed();
  if (SpecialOffer::HasCountdown(*data_)) StartRoutine(Timer(SpecialOffer::EndTime(*data_)));
  Prefs::SetString(Constants::PREFS_SPECIAL_OFFER_POPUP_SEEN, data_->name);
  Prefs::Save();
}

Routine PopupSpecialOffer::Timer(std::int64_t offer_end) {
  co_await CountDownTo(timerLabel_, offer_end);
  co_await Wait(1s);
  Done();
}

void PopupSpecialOffer::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  ButtonKey(button_tag) == "buy" ? Buy() : Done(onHide_);
}

void PopupSpecialOffer::Buy() {
  App::ShopConfig()->SetLastItemPurchased(data_);
  App::IAP()->DoBuyConsumableAsync(data_->uid);
}

void PopupSpecialOffer::onPurchase(const std::string& product_id) {
  if (IAP::RemovePrefix(product_id) != data_->uid) return;
  IAP::onPurchase.Unsubscribe(this);
  Done();
}

}  // namespace tidemates
