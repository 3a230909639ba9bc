/*
 * Slides the tile in, then keeps its text in step with the cool-down through one routine. The
 * close of the popup and the return of the app both lead to the same check, which restarts the
 * routine or shrinks the tile away.
 */
#include "economy/ads/shop_item_ad.h"

#include "core/app/app.h"
#include "core/popups/popup_info.h"
#include "core/time/clock_text.h"
#include "economy/ads/home_rewarded_ad.h"
#include "economy/ads/popup_watch_ad.h"
#include "economy/store/store_motion.h"
#include "engine/anim/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(ShopItemAd);

void ShopItemAd::Describe(Schema<ShopItemAd>& schema) {
  schema.Field("root", &ShopItemAd::root_).Required();
  schema.Field("ease", &ShopItemAd::ease_);
  schema.Field("info", &ShopItemAd::info_).Required();
  schema.Field("button", &ShopItemAd::button_).Required();
  schema.Field("ready", &ShopItemAd::ready_);
}

void ShopItemAd::Initialize(Seconds delay) {
  PopupWatchAd::OnHide.Subscribe(this, &ShopItemAd::OnHidePopupWatchAd);
  root_->SetScale(1);
  SlideIn(root_, delay, ease_);
  // Cleared first, so that a second `Initialize` does not leave two handlers on the button.
  button_->onClick.Clear();
  button_->onClick.Subscribe(this, &ShopItemAd::OnClick);
}

void ShopItemAd::OnApplicationPause(bool paused) {
  // Acts on the value before this call: a pause only stores true, and the return finds it and
  // checks again.
  if (std::exchange(returnBg_, paused)) OnHidePopupWatchAd();
}

void ShopItemAd::OnClick() {
  if (HomeRewardedAd::CooldownLeft() > 0) return;
  App::HasInternet() ? PopupWatchAd::Show() : PopupInfo::Show("networkError", "unableToConnect");
}

void ShopItemAd::OnHidePopupWatchAd() {
  if (HomeRewardedAd::AdEnabled()) return StartTimer();
  // The object is switched off only when the shrinking has ended, or it would vanish at once.
  ScaleTo(root_, 0.0f, 0.25s).OnComplete(this, [this] { Object()->SetActive(false); });
}

void ShopItemAd::StartTimer() {
  updateTimer_.Stop();
  if (Object()->ActiveInHierarchy()) updateTimer_ = StartRoutine(CR_Timer());
}

Routine ShopItemAd::CR_Timer() {
  // `CooldownLeft` does not go below 0, so the loop ends exactly when the cool-down is over.
  while (const std::int64_t left = HomeRewardedAd::CooldownLeft()) {
    SetActive(ready_, false);
    info_->SetText(ClockText(left));
    co_await Wait(0.2s);
  }
  SetActive(ready_, true);
  SetTextToAdsLeft();
}

void ShopItemAd::SetTextToAdsLeft() { info_->SetText(fmt::format("{} Ad(s) Left", HomeRewardedAd::AdsInTheRow())); }

}  // namespace tidemates
