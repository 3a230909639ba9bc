/*
 * Shows the items of one seasonal gift in a template chosen by the configuration, and hands them
 * over when a button is pressed. `Show` ties the popup to the gift's key, and the items are looked
 * up by that key each time they are needed. A press first reveals them; `Finish` then claims the
 * gift, opens the link and closes the popup. A debug popup has no key.
 */
#include "economy/gifts/popup_seasonal_gift.h"

#include "core/popups/popup_manager.h"
#include "core/util/util.h"
#include "core/util/vq_application.h"
#include "economy/gifts/seasonal_gift.h"
#include "economy/rewards/reward_claim.h"
#include "economy/store/shop_item_ui_pack_item.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "integrations/analytics/analytics.h"

namespace tidemates {
namespace {

bool IsGems(const GameItem& item) { return item.type() == GameItemType::gems; }

}  // namespace

REGISTER_COMPONENT(PopupSeasonalGift);

void PopupSeasonalGift::Describe(Schema<PopupSeasonalGift>& schema) {
  using Self = PopupSeasonalGift;
  schema.Base<Popup>();
  schema.Field("gemsQuantity", &Self::gemsQuantity_).Required();
  schema.Field("gemsQuantity2", &Self::gemsQuantity2_).Required();
  schema.Field("oneGift", &Self::oneGift_).Required();
  schema.Field("twoGift", &Self::twoGift_).Required();
  schema.Field("customGift", &Self::customGift_).Required();
  schema.Field("customIcon", &Self::customIcon_).Required();
  schema.Field("icons", &Self::icons_);
}

Ref<PopupSeasonalGift> PopupSeasonalGift::Create(const std::string& template_name) {
  const Ref<Popup> popup = PopupManager::CreatePopupFromName(template_name, /*from_build=*/false);
  // The popup has already been created at this point, so one of another type must be destroyed or
  // it would be left in the scene. The caller gets null.
  if (popup && !popup.As<PopupSeasonalGift>()) Destroy(popup->Object());
  return popup.As<PopupSeasonalGift>();
}

bool PopupSeasonalGift::Show(const std::string& key, const std::string& action_url, Action on_hide) {
  const std::string template_name = SeasonalGift::Prefab(key);
  if (template_name.empty()) return false;
  const Ref<PopupSeasonalGift> popup = Create(template_name);
  if (!popup) return false;

  // Sent only once the template is there, so a gift that could not be shown is not counted as
  // viewed.
  Analytics::Send_SeasonalPopupViewed(key);
  popup->popupKey_ = key;
  popup->actionURL_ = action_url;
  popup->onHide_ = std::move(on_hide);
  popup->LogLink();
  popup->Init();
  PopupManager::Instance()->Show(popup);
  return true;
}

void PopupSeasonalGift::ShowDebug(const std::string& template_name) {
  if (template_name.empty()) return Log::Error("The seasonal gift's template name is not valid");
  const Ref<PopupSeasonalGift> popup = Create(template_name);
  if (!popup) return;
  popup->debug_ = true;
  popup->Init();
  PopupManager::Instance()->Show(popup);
}

void PopupSeasonalGift::Init() {
  // Without a key there are no gifts to lay out, and going on would hide both layouts of the
  // template.
  if (debug_) return;

  const std::vector<GameItem> gifts = SeasonalGift::Gifts(popupKey_);
  // Each layout needs its exact number of items; with none, or with three or more, both are
  // hidden.
  oneGift_->SetActive(gifts.size() == 1);
  twoGift_->SetActive(gifts.size() == 2);
  // The amount goes to the label for the number of gifts: 50 gems alone use the first, 50 gems
  // beside another item the second.
  if (const auto gems = std::ranges::find_if(gifts, IsGems); gems != gifts.end()) {
    (gifts.size() < 2 ? gemsQuantity_ : gemsQuantity2_)->SetText(Core::Util::NumberToString(gems->quantity));
  }
  if (const auto other = std::ranges::find_if_not(gifts, IsGems); other != gifts.end() && gifts.size() >= 2) {
    customGift_->Setup(*other, this);
    // A kind without a picture in `icons_` keeps the one that is already there.
    if (const Sprite icon = FindIcon(icons_, other->type())) customIcon_->SetSprite(icon);
  }
}

void PopupSeasonalGift::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  const bool accepted = ButtonKey(button_tag) != "cancel";
  std::vector<GameItem> gifts = SeasonalGift::Gifts(popupKey_);
  // The gift may have left the record since the popup opened, and a debug popup never had one.
  // There is nothing to reveal then, but the popup must still close.
  if (gifts.empty()) return Finish(accepted);
  // Nothing is granted yet: the grant is made by `Finish`, once the reveal calls back.
  RewardClaim::Show(std::move(gifts), Owned(this, [this, accepted] { Finish(accepted); }));
}

void PopupSeasonalGift::Finish(bool accepted) {
  if (accepted) Analytics::Send_SeasonalPopupClicked(popupKey_);
  // Claimed before the link is opened, since that can take the player out of the game. Afterwards
  // the key is no longer in the record, so a further look-up finds nothing. An empty key matches
  // no gift, as those without a key are dropped on loading.
  SeasonalGift::Claim(popupKey_);
  LogLink();
  if (accepted && !actionURL_.empty()) VQApplication::OpenURL(actionURL_);
  Done(onHide_);
}

void PopupSeasonalGift::LogLink() const { Log::Info("<color=red>actionURL:{}</color>", actionURL_); }

}  // namespace tidemates
