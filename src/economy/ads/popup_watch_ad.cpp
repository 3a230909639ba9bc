#include "economy/ads/popup_watch_ad.h"

#include "core/app/app.h"
#include "core/popups/popup_info.h"
#include "core/popups/popup_manager.h"
#include "economy/ads/ads_manager.h"
#include "economy/ads/home_rewarded_ad.h"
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
  if (!HomeRewardedAd::AdEnabled()) return Close();
  App::ShowLoading(true);
  AdsManager& ads = *App::Ads();
  ads.OnRewardedFailToDisplay.Subscribe(this, &PopupWatchAd::OnRewardedFailToDisplay);
  ads.OnRewardedDismiss.Subscribe(this, &PopupWatchAd::OnRewardedDismiss);
  ads.OnRewardedViewed.Subscribe(this, &PopupWatchAd::OnRewardedViewed);
  ads.ShowRewarded("home_rewarded_ad");
}

void PopupWatchAd::StopListening() {
  AdsManager& ads = *App::Ads();
  for (Event<>* event : {&ads.OnRewardedFailToDisplay, &ads.OnRewardedDismiss, &ads.OnRewardedViewed}) {
    event->Unsubscribe(this);
  }
}

void PopupWatchAd::OnRewardedFailToDisplay() {
  StopListening();
  if (Constants::VERBOSE()) Log::Info("PopupWatchAd - Rewarded ad failed to display");
  App::ShowLoading(false);
  PopupInfo::ShowLiteral("Error", "Sorry, an error has occurred. Please try again later.");
  callingAd_ = false;
}

void PopupWatchAd::OnRewardedDismiss() {
  StopListening();
  if (Constants::VERBOSE()) Log::Info("PopupWatchAd - Rewarded ad dismmissed");
  App::ShowLoading(false);
  callingAd_ = false;
}

void PopupWatchAd::OnRewardedViewed() {
  StopListening();
  Log::Info("PopupWatchAd - Rewarded ad viewed");
  HomeRewardedAd::StartCooldown();
  // A task: it must lift the loading overlay even if another popup has covered this one meanwhile.
  HomeRewardedAd::ClaimReward(adNumber_, this, [this] { Spawn(this, OnRewardsClose()); });
}

Task<> PopupWatchAd::OnRewardsClose() {
  HomeRewardedAd::SetAdsCounter(HomeRewardedAd::AdsCounter() + 1);
  for (int poll = 0; poll < kMaxPolls && !App::Ads()->IsRewardedReady(); ++poll) co_await Wait(kPollInterval);
  App::ShowLoading(false);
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
