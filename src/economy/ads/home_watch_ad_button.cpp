/*
 * Decides in `Init` whether the button is visible, then runs a routine that counts the cool-down
 * and announces when an ad may be claimed. `Init` runs at the start, when an ad has loaded and
 * when the popup closes. A click opens the popup and hides the button.
 */
#include "economy/ads/home_watch_ad_button.h"

#include "core/app/app.h"
#include "core/popups/popup_info.h"
#include "core/state/game.h"
#include "core/time/clock_text.h"
#include "economy/ads/ads_manager.h"
#include "economy/ads/home_rewarded_ad.h"
#include "economy/ads/popup_watch_ad.h"
#include "engine/anim/clip_player.h"
#include "engine/platform/platform.h"
#include "engine/scene/scenes.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace tidemates {
namespace {

constexpr int kHomeSceneIndex = 1;
constexpr char kClip[] = "Clacker";

}  // namespace

REGISTER_COMPONENT(HomeWatchAdButton);

void HomeWatchAdButton::Describe(Schema<HomeWatchAdButton>& schema) {
  schema.Field("timer", &HomeWatchAdButton::timer_).Required();
  schema.Field("clacker", &HomeWatchAdButton::clacker_).Required();
}

void HomeWatchAdButton::OnEnabled() {
  if (!Button) Button = Object();
  PopupWatchAd::OnHide.Subscribe(this, &HomeWatchAdButton::OnHidePopupWatchAd);
  inHomeScene_ = Scenes::ActiveIndex() == kHomeSceneIndex;
  // The first time in the home scene no countdown starts here, because `Init` starts it. Later
  // times, and in other scenes, it starts at once, as a routine is wanted again whenever the
  // object comes back.
  if (++onEnableCount_ > 1 || !inHomeScene_) return StartSetTimerCo();
  if (Platform::Current().IsDevelopmentBuild() && Scenes::ActiveName() != "2_MyLibrary") {
    Log::Error("Second scene has changed or has been renamed. Please check that second scene is Library/Home");
  }
}

void HomeWatchAdButton::OnStarted() {
  // Also while hidden: the ad in the store can bring the button back.
  GetComponent<tidemates::Button>()->onClick.Subscribe(this, &HomeWatchAdButton::OnClick);
  if (!App::Ads()->IsRewardedReady()) {
    App::Ads()->OnRewardedLoaded.Subscribe(this, &HomeWatchAdButton::OnRewardedLoaded);
    // The object is about to be hidden for want of an ad, so its return counts as a first time
    // again, and `Init` starts the countdown.
    onEnableCount_ = 0;
  }
  Init();
}

void HomeWatchAdButton::Init() {
  // Must come before the countdown, which starts only on an active object.
  Object()->SetActive(HomeRewardedAd::AdEnabled());
  StartSetTimerCo();
}

void HomeWatchAdButton::OnRewardedLoaded() {
  // One loaded ad is enough; later loads do not touch the button.
  App::Ads()->OnRewardedLoaded.Unsubscribe(this);
  Init();
}

void HomeWatchAdButton::OnClick() {
  // This is the value of the routine's last tick, not a fresh one.
  if (secondsToUnlock_ > 0) return;
  if (!App::HasInternet()) return PopupInfo::Show("networkError", "unableToConnect");
  if (HomeRewardedAd::AdEnabled()) PopupWatchAd::Show();
  // Hidden also when the ad is no longer allowed. The popup's `OnHide` leads back to `Init`, which
  // decides anew.
  Object()->SetActive(false);
}

void HomeWatchAdButton::OnHidePopupWatchAd() {
  if (inHomeScene_) {
    clacker_->SampleAt(kClip, 0s);
    clacker_->Stop();
  }
  Init();
}

void HomeWatchAdButton::StartSetTimerCo() {
  // Stopped first, so that two routines do not write to the same label.
  setTimerCo_.Stop();
  if (Object()->ActiveInHierarchy()) setTimerCo_ = StartRoutine(SetTimerCo());
}

Routine HomeWatchAdButton::SetTimerCo() {
  co_await NextFrame();
  if (!App::Game()) co_return Log::Warning("App Game not started!");
  // Updated before the first test, so with no cool-down left the button is ready without a wait.
  for (UpdateSecondsTimer(); secondsToUnlock_ > 0; UpdateSecondsTimer()) {
    timer_->SetText(Timer);
    co_await Wait(1s);
  }
  SetReadyToClaim();
}

void HomeWatchAdButton::UpdateSecondsTimer() {
  secondsToUnlock_ = HomeRewardedAd::CooldownLeft();
  Timer = ClockText(secondsToUnlock_);
}

void HomeWatchAdButton::SetReadyToClaim() {
  if (inHomeScene_) clacker_->Play(kClip);
  timer_->SetText("Free!");
  Timer.clear();
  OnReadyToClaim.Raise();
}

}  // namespace tidemates
