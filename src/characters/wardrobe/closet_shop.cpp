/*
 * Runs the cart from trying an item on to paying for it. CartAdd records the item of a section,
 * and the button or Checkout opens a question whose acceptance leads to Purchase. What is still to
 * pay is not stored but worked out by Unpaid from the cart and the saved unlocks, so saving an
 * item as bought removes it from totals, counts and resets at once. Purchase relies on this, and
 * its order of steps matters. The dressing screen is told of bought items and of sections to
 * reset.
 */
#include "characters/wardrobe/closet_shop.h"

#include <fmt/format.h>

#include "characters/closet/closet_manager.h"
#include "characters/creation/character_creation_manager.h"
#include "characters/wardrobe/closet.h"
#include "core/app/app.h"
#include "core/app/runner.h"
#include "core/popups/popup_info.h"
#include "core/popups/popup_question.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "economy/quests/quest.h"
#include "engine/anim/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "home/catalogue/library_data.h"
#include "integrations/analytics/analytics.h"
#include "integrations/attribution/apps_flyer_wrapper.h"
#include "integrations/sharing/photo_share.h"

namespace tidemates {
namespace {

// A purchase counts for the quest whose text its section's name begins with, so a dress's props count as the dress.
constexpr std::pair<std::string_view, QuestCategory> kQuests[] = {
    {"swimwear", QuestCategory::bikini},     {"shoes", QuestCategory::shoes},     {"hair", QuestCategory::hairstyles},
    {"partywear", QuestCategory::partywear}, {"daywear", QuestCategory::daywear},
};

// Costumes that a story hands out.
bool IsExemptFromQuests(std::string_view item) { return item == ".hotdog" || item == "heartrate.1"; }

}  // namespace

REGISTER_COMPONENT(ClosetShop);

void ClosetShop::Describe(Schema<ClosetShop>& schema) {
  schema.Field("m_checkoutButton", &ClosetShop::checkoutButton_);
  schema.Field("m_totalPrice", &ClosetShop::totalPrice_);
  schema.Field("m_closetManager", &ClosetShop::closetManager_);
  schema.Field("m_creationManager", &ClosetShop::creationManager_);
  schema.Method("TakePhoto", &ClosetShop::TakePhoto);
}

void ClosetShop::OnCreated() {
  const auto info = App::Library()->GetBookInfo(App::Book());
  if (info && info->closetPrices) closetPrices_ = *info->closetPrices;
  Log::Info("Book Closet Prices Found: {} items", closetPrices_.size());
  if (!checkoutButton_) return;
  checkoutButton_->onClick.Subscribe(this, &ClosetShop::CheckoutButtonClicked);
  // Scale zero matches the initial false of checkout_shown_, so the first paid item makes the
  // button grow in.
  checkoutButton_->Object()->SetScale(0);
}

int ClosetShop::CurrentPrice(ClosetSection section, const std::string& item) const {
  return App::Game()->ClosetItem_Owned(section, item) ? 0 : GetClosetItemPrice(section, item);
}

int ClosetShop::GetClosetItemPrice(ClosetSection section, const std::string& item) const {
  return Closet::GetPrice(Game::ClosetItem_GetDotKey(section, item), {}, &closetPrices_);
}

std::vector<ClosetOffer> ClosetShop::GetListPrices(ClosetSection section, const ClosetOptions& items) const {
  std::vector<ClosetOffer> offers;
  for (const std::string& item : items) offers.push_back({item, CurrentPrice(section, item)});
  return offers;
}

std::vector<ClosetShop::Entry> ClosetShop::Unpaid() const {
  std::vector<Entry> unpaid;
  for (const auto& [section, item] : shoppingCart_) {
    // Owned items stay in the cart at price 0 and are filtered out here.
    if (const int price = CurrentPrice(section, item); price > 0) unpaid.push_back({section, item, price});
  }
  return unpaid;
}

int ClosetShop::TotalPrice() const {
  int total = 0;
  for (const Entry& entry : Unpaid()) total += entry.price;
  return total;
}

Ref<DressingScreen> ClosetShop::Screen() const {
  // The closet's screen wins when both are set; with neither the result is empty, so callers test
  // it.
  if (closetManager_) return closetManager_;
  return creationManager_;
}

void ClosetShop::CartAdd(ClosetSection section, const std::string& item) {
  if (!checkoutButton_) return;
  // Replaces the section's earlier item, even by an owned one: with daywear at 15 and shoes at 10
  // the total is 25, and switching to owned shoes brings it down to 15.
  shoppingCart_[section] = item;
  const int total = TotalPrice();
  ShowTotal(total);
  ShowCheckoutButton(total > 0);
}

void ClosetShop::EmptyCart() {
  if (const auto screen = Screen()) {
    // Must run before the cart is cleared, as Unpaid reads the cart. Owned items are left on the
    // avatar.
    for (const Entry& entry : Unpaid()) screen->AvatarReset(entry.section);
  }
  shoppingCart_.clear();
  ShowCheckoutButton(false);
}

void ClosetShop::ShowTotal(int total) {
  if (totalPrice_) totalPrice_->SetText(Core::Util::NumberToString(total));
}

void ClosetShop::ShowCheckoutButton(bool show) {
  // Returning when nothing changes keeps the animation from restarting on each added item. It also
  // covers a missing button: CartAdd then never sets the flag, so EmptyCart leaves here before the
  // button is dereferenced.
  if (std::exchange(checkout_shown_, show) == show) return;
  const Ref<SceneObject> button = checkoutButton_->Object();
  KillTweens(button);
  ScaleTo(button, show ? 1.0f : 0.0f, 0.3s).WithEase(show ? Ease::OutBack : Ease::InBack);
}

void ClosetShop::Checkout(Action on_checkout, Action on_checkout_cancel) {
  onBuyConfirm_ = std::move(on_checkout);
  onBuyCancel_ = std::move(on_checkout_cancel);
  CheckoutButtonClicked();
}

void ClosetShop::CheckoutButtonClicked() {
  std::vector<std::string> keys;
  // The button can be pressed with no callbacks stored; Answer accepts empty ones.
  for (const Entry& entry : Unpaid()) keys.push_back(Game::ClosetItem_GetDotKey(entry.section, entry.item));
  if (keys.empty()) return;
  const int total = TotalPrice();
  Analytics::Send_WardrobePurchasePopup(keys, total);
  const auto cancel = [this] {
    Answer(onBuyCancel_);
    Analytics::Send_WardrobePurchaseCanceled();
  };
  PopupQuestion::Show("closet_cart_title", "closet_cart_body", Owned(this, [this, total] { Purchase(total); }),
                      Owned(this, cancel), {}, {}, total, {}, "customisation_gems");
}

void ClosetShop::Purchase(int total) {
  // Taken before anything is recorded, because RecordPurchase makes the items owned and Unpaid
  // would then no longer return them.
  const std::vector<Entry> bought = Unpaid();
  for (const Entry& entry : bought) RecordPurchase(entry);
  if (const auto screen = Screen()) {
    // Goes through the whole cart, so owned items that were tried on are reported to the screen
    // too.
    for (const auto& [section, item] : shoppingCart_) screen->ItemBuyed(section, item);
  }
  ReportToQuests(bought);
  if (const auto runner = App::GetRunner()) runner->OnEvent({.eventName = "updateBadges"});
  // Has to follow the recording: the bought items now count as owned, so EmptyCart does not take
  // them off the avatar.
  EmptyCart();
  ShowTotal(total);
  App::Game()->Save();
  Answer(onBuyConfirm_);
  Analytics::Send_WardrobePurchaseCompleted();
}

void ClosetShop::RecordPurchase(const Entry& entry) const {
  // The stored price doubles as the mark of ownership. It is above 0 here, since Unpaid lets
  // nothing else through.
  App::Game()->ClosetItem_Save(entry.section, entry.item, entry.price);
  if (entry.item.empty()) return;
  const std::string section = EnumName(entry.section);
  Analytics::Send_VirtualCurrencySpend("GEM", fmt::format("CLOSET_{}_{}", section, entry.item), entry.price);
  AppsFlyerWrapper::Send_CharacterCustomizationGemsSpent(closetManager_ ? "closet" : "character", section + entry.item,
                                                         entry.price);
}

void ClosetShop::ReportToQuests(const std::vector<Entry>& bought) {
  for (const auto& [prefix, category] : kQuests) {
    const auto count = std::ranges::count_if(bought, [&](const Entry& entry) {
      // Buying daywear, daywearprop and shoes reports 2 for daywear, 1 for shoes and 0 for the
      // other categories.
      return EnumName(entry.section).starts_with(prefix) && !IsExemptFromQuests(entry.item);
    });
    App::GetQuests()->OnEventAdd(category, static_cast<int>(count));
  }
}

void ClosetShop::Answer(Action callback) {
  // The callback was passed by value, so it survives this clearing. Clearing first lets it start a
  // new Checkout whose callbacks are not wiped afterwards.
  onBuyConfirm_ = {};
  onBuyCancel_ = {};
  if (callback) callback();
}

void ClosetShop::TakePhoto() {
  // Trying on owned items does not block the photo, as only unpaid ones are counted.
  if (CartItemNumber() > 0) {
    PopupInfo::Show("closet_cart_title", "cantTakePhotoShoppingCart");
  } else if (const auto photo = GetComponentInParent<PhotoShare>()) {
    photo->TakePhoto();
  }
}

}  // namespace tidemates
