/*
 * Leads the player through the row: a click requests an ad, a viewed ad starts the cool-down and
 * pays, and the close of the reward moves on to the next place or closes the popup. `callingAd_`
 * and the loading overlay span that whole path, so each outcome that keeps the popup open has to
 * lift both.
 */
#include "economy/ads/popup_watch_ad.h"

#include "core/app/app.h"
#include "core/popups/popup_manager.h"
#include "economy/ads/ads_manager.h"
#include "economy/ads/home_rewarded_ad.h"
#include "economy/ads/rewarded_ad_request.h"
#include "engine/ui/label.h"

namespace tidemates {
namespace {

// The next ad has three seconds to load.
constexpr Seconds kPollInterval = 0.2s;
constexpr int kMaxPolls = 15;

}  // namespace

REGISTER_COMPONENT(PopupWatchAd);

void PopupWatchAd::Describe(Schema<PopupWatchAd>& schema) {
  schema.Base<Popup>();
  schema.Field("reward", &PopupWatchAd::reward_).Required();
}

void PopupWatchAd::Show() {
  const auto popup = PopupManager::Create<PopupWatchAd>("PopupWatchAd");
  if (!popup) return;
  popup->UpdateReward();
  PopupManager::Instance()->Show(popup);
}

void PopupWatchAd::UpdateReward() { reward_->SetText(fmt::format("x{}", HomeRewardedAd::GetGems(adNumber_))); }

void PopupWatchAd::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  if (callingAd_) return;
  const std::string key = ButtonKey(button_tag);
  if (key == "watch_ad") WatchAd();
  if (key == "close") Close();
}

void PopupWatchAd::WatchAd() {
  callingAd_ = true;
  // `callingAd_` stays set on this way out, so further clicks are ignored while the popup goes.
  if (!HomeRewardedAd::AdEnabled()) return Close();
  App::ShowLoading(true);
  RequestRewardedAd(this, "home_rewarded_ad",
                    {.on_fail_to_display = [this] { OnRewardedFailToDisplay(); },
                     .on_dismiss = [this] { OnRewardedDismiss(); },
                     .on_viewed = [this] { OnRewardedViewed(); }});
}

void PopupWatchAd::OnRewardedFailToDisplay() {
  if (Constants::VERBOSE()) Log::Info("PopupWatchAd - Rewarded ad failed to display");
  App::ShowLoading(false);
  callingAd_ = false;
}

void PopupWatchAd::OnRewardedDismiss() {
  if (Constants::VERBOSE()) Log::Info("PopupWatchAd - Rewarded ad dismmissed");
  App::ShowLoading(false);
  callingAd_ = false;
}

void PopupWatchAd::OnRewardedViewed() {
  Log::Info("PopupWatchAd - Rewarded ad viewed");
  // Starts with the view, before the reward is revealed, and starts anew with each ad of the row.
  HomeRewardedAd::StartCooldown();
  // A task: it must lift the loading overlay even if another popup has covered this one meanwhile.
  HomeRewardedAd::ClaimReward(adNumber_, this, [this] { Spawn(this, OnRewardsClose()); });
}

Task<> PopupWatchAd::OnRewardsClose() {
  // Goes on as soon as an ad is ready. If none is after the last poll, `AdEnabled` below is false
  // and the popup closes.
  for (int poll = 0; poll < kMaxPolls && !App::Ads()->IsRewardedReady(); ++poll) co_await Wait(kPollInterval);
  App::ShowLoading(false);
  // The ad just paid is already counted, so the daily cap can end the row early: with a cap of 2,
  // a row of 3 closes after its second ad.
  if (!HomeRewardedAd::AdEnabled() || !HomeRewardedAd::MoreAds(adNumber_)) co_return Close();
  ++adNumber_;
  UpdateReward();
  callingAd_ = false;
}

void PopupWatchAd::Close() {
  Done();
  OnHide.Raise();
}

}  // namespace tidemates
