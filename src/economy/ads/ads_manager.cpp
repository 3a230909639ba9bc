/*
 * Brings the ad SDK up in stages, then turns its callbacks into this class's events and analytics
 * reports. Control runs from `Init` to the SDK's answer, through the transparency check and the
 * acceptance of the terms, to `FinishInitialization`; before that no ad counts as ready. Each
 * format has a `Slot` with its ad unit, retry count and last revenue, while both share
 * `placement_`. An ad that closes or fails to display is followed by a request for the next.
 */
#include "economy/ads/ads_manager.h"

#include <cmath>

#include "core/app/app.h"
#include "core/app/constants.h"
#include "core/app/player_prefs_ex.h"
#include "core/config/config.h"
#include "core/launch/runner_launch.h"
#include "core/popups/popup_info.h"
#include "economy/ads/app_lovin_max_service.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/scene/scenes.h"
#include "integrations/analytics/analytics.h"
#include "integrations/consent/user_consent.h"
#include "online/backend/firebase_manager.h"
#include "services/ads/ads.h"

namespace tidemates {
namespace {

using services::AdError;
using services::AdFormat;
using services::AdInfo;

services::Ads& Sdk() { return services::Get<services::Ads>(); }

void ShowOfflineDialog(Action on_close = {}) {
  PopupInfo::Show("networkError", "unableToConnect", std::move(on_close));
}

}  // namespace

REGISTER_COMPONENT(AdsManager);

AdFormat AdsManager::Slot::Format() const {
  return type == Ad_Type::REWARDED ? AdFormat::Rewarded : AdFormat::Interstitial;
}

// The answer to `Init` arrives through this subscription, so the component has to be enabled when
// the SDK reports.
void AdsManager::OnEnabled() { Sdk().initialized.Subscribe(this, &AdsManager::OnSdkInitialized); }

void AdsManager::OnDisabled() { Sdk().initialized.Unsubscribe(this); }

void AdsManager::OnDestroyed() {
  // These two events are static and outlive the component, so their handlers would otherwise stay
  // on for the next instance.
  OnInterstitialAdRevenuePaid.Clear();
  OnRewardedAdRevenuePaid.Clear();
}

void AdsManager::Init() { Spawn(this, InitializeAsync()); }

Task<> AdsManager::InitializeAsync() {
  // Both conditions must hold at the same moment. A retry after a failed start passes through here
  // too, so it waits until the launch scene is the active one.
  co_await WaitUntil([] { return App::IsInitialized() && Scenes::ActiveName() == Constants::SCENE_LAUNCH; });
  Log::Info("--- AdsManager Initialize");
  const AdUnits units = StartAdSdk();
  // Loading, showing and the readiness test all pass the slot's ad unit to the SDK, so the units
  // are kept here.
  interstitial_.adUnit = units.adUnitInterstitial;
  rewarded_.adUnit = units.adUnitRewarded;
}

void AdsManager::OnSdkInitialized(const services::AdsConfiguration& configuration) {
  if (!configuration.initialized) {
    Log::Error("--- MAX SDK OnSdkInitialized failed to initialise successfully.");
    // Starts over from the wait for the launch scene. The later stages are reached only by an
    // answer that reports success.
    return Init();
  }
  country_code_ = configuration.country_code;
  // Subscribed before the call to `TransparencyChecked` below, so the event is not missed if it is
  // raised during that call.
  RunnerLaunch::OnTransparencyChecked.Subscribe(this, &AdsManager::OnTransparencyChecked);
  // The SDK's own consent screen has presented the terms.
  if (UserConsent::TryAcceptLegalTerms()) {
    Analytics::Send_TermsAccepted();
    Analytics::Send_MonetizationPlatformInitialized("AppLovin", FirebaseManager::PlayerId());
  }
  if (const auto launch = App::TryGetRunner<RunnerLaunch>()) launch->TransparencyChecked();
}

void AdsManager::OnTransparencyChecked() {
  Log::Info("--- AdsManager OnTransparencyChecked ");
  // Handles the event once. A second pass would set up the wait for the terms again.
  RunnerLaunch::OnTransparencyChecked.Unsubscribe(this);
  UserConsent::TermsAccepted.Subscribe(this, [this] {
    // Ends the wait after one acceptance; another run of `FinishInitialization` would subscribe
    // the ad handlers again.
    UserConsent::TermsAccepted.Unsubscribe(this);
    FinishInitialization();
  });
}

void AdsManager::FinishInitialization() {
  // Set even when the configuration turns ads off, so the mediation debugger still opens.
  // `IsReady` tests the configuration for itself.
  initialized_ = true;
  // The stored settings are opt-outs. Consent is therefore the negated value, while the
  // do-not-sell flag is passed on as it is. Both are set before the first ad is requested.
  Sdk().SetHasUserConsent(PlayerPrefsEx::Not(Constants::PREFS_TC_OPT_OUT_ADS));
  Sdk().SetDoNotSell(PlayerPrefsEx::IsSet(Constants::PREFS_TC_OPT_OUT_SELLINFO));
  if (!Config::AdsEnabled()) return;
  InitializeInterstitialAds();
  InitializeRewardedAds();
}

// The handlers are in place before the first load at the end, so its result cannot slip by
// unheard.
void AdsManager::InitializeInterstitialAds() {
  services::AdEvents& events = Sdk().interstitial;
  events.loaded.Subscribe(this, [this](const AdInfo&) { interstitial_.retryAttempt = 0; });
  events.load_failed.Subscribe(this, [this](const AdInfo&, const AdError&) { RetryLoad(interstitial_); });
  events.display_failed.Subscribe(this, [this](const AdInfo& ad, const AdError& error) {
    if (Constants::VERBOSE()) {
      Log::Info("--- AdsManager InterstitialFailedToDisplayEvent, adUnitId: {}, errorCode: {}", ad.ad_unit, error.code);
    }
    OnInterstitialDismiss.Raise(false);
    ReportView(interstitial_, Ad_State::SERVER_FAIL);
    LoadInterstitial();
  });
  events.hidden.Subscribe(this, [this](const AdInfo& ad) {
    if (Constants::VERBOSE()) Log::Info("--- AdsManager OnInterstitialDismissedEvent, adUnitId: {}", ad.ad_unit);
    OnInterstitialDismiss.Raise(true);
    ReportView(interstitial_, Ad_State::VIEW_SUCCESS);
    LoadInterstitial();
  });
  events.revenue_paid.Subscribe(this, [this](const AdInfo& ad) {
    RecordRevenue(interstitial_, ad, OnInterstitialAdRevenuePaid);
    Analytics::Send_AdInterstitialPaid(ad.network, placement_, ad.revenue);
  });
  LoadInterstitial();
}

void AdsManager::InitializeRewardedAds() {
  services::AdEvents& events = Sdk().rewarded;
  events.loaded.Subscribe(this, [this](const AdInfo&) {
    OnRewardedLoaded.Raise();
    rewarded_.retryAttempt = 0;
  });
  events.load_failed.Subscribe(this, [this](const AdInfo&, const AdError&) { RetryLoad(rewarded_); });
  events.display_failed.Subscribe(this, [this](const AdInfo&, const AdError&) {
    ReportView(rewarded_, Ad_State::SERVER_FAIL);
    OnRewardedFailToDisplay.Raise();
    LoadRewardedAd();
  });
  // `playingRewarded_` marks an ad on screen whose outcome is still open. The reward or the
  // closing, whichever comes first, clears it and reports the outcome.
  events.displayed.Subscribe(this, [this](const AdInfo&) { playingRewarded_ = true; });
  events.rewarded.Subscribe(this, [this](const AdInfo& ad, const services::AdReward& reward) {
    Log::Info("--- AdsManager OnRewardedAdReceivedRewardEvent, adUnitId: {}, reward: {} {}", ad.ad_unit, reward.amount,
              reward.label);
    // Clearing the flag here lets a display pay out once. With displayed, rewarded, hidden, the
    // reward raises `OnRewardedViewed`, and the closing then finds false and only loads the next
    // ad.
    if (!std::exchange(playingRewarded_, false)) return;
    OnRewardedViewed.Raise();
    ReportView(rewarded_, Ad_State::VIEW_SUCCESS);
  });
  events.hidden.Subscribe(this, [this](const AdInfo&) {
    // Still true means the ad closed without a reward, so it counts as interrupted by the user.
    if (std::exchange(playingRewarded_, false)) {
      OnRewardedDismiss.Raise();
      ReportView(rewarded_, Ad_State::USER_INTERRUPTED);
    }
    LoadRewardedAd();
  });
  events.revenue_paid.Subscribe(this,
                                [this](const AdInfo& ad) { RecordRevenue(rewarded_, ad, OnRewardedAdRevenuePaid); });
  LoadRewardedAd();
}

bool AdsManager::IsInterstitialReady() const { return IsReady(interstitial_); }

bool AdsManager::IsRewardedReady() const { return IsReady(rewarded_); }

// An ad already loaded does not count as ready while offline. `initialized_` is tested first, so
// the SDK is not asked before the setup is finished.
bool AdsManager::IsReady(const Slot& slot) const {
  return initialized_ && Config::AdsEnabled() && App::HasInternet() && Sdk().IsReady(slot.Format(), slot.adUnit);
}

void AdsManager::Load(const Slot& slot) { Sdk().Load(slot.Format(), slot.adUnit); }

void AdsManager::RetryLoad(Slot& slot) {
  // The count goes up before it is used, so the first failure waits 2 seconds, the second 4 and
  // the third 8. A successful load sets it back to 0.
  const Seconds delay(std::exp2(static_cast<float>(++slot.retryAttempt)));
  // The slot is captured by reference because both slots are members and live as long as the
  // component.
  CallAfter(this, delay, [&slot] { Load(slot); });
}

void AdsManager::ShowInterstitial(const std::string& placement) {
  if (skipAds_) {
    OnInterstitialDismiss.Raise(true);
  } else if (!App::HasInternet()) {
    // Offline, the result is handed to the dialog as its closing action rather than raised at
    // once.
    ShowOfflineDialog(Owned(this, [this] { OnInterstitialDismiss.Raise(false); }));
  } else if (IsInterstitialReady()) {
    Show(interstitial_, placement);
  }
}

void AdsManager::ShowRewarded(const std::string& placement) {
  Log::Info("--- AdsManager ShowRewarded{}", FormatValue(skipAds_));
  if (skipAds_) return OnRewardedViewed.Raise();

  if (App::HasInternet()) {
    Log::Info("--- AdsManager IsRewardedReady{}", FormatValue(IsRewardedReady()));
    // Once the ad is handed to the SDK, the outcome comes from the handlers in
    // `InitializeRewardedAds`. Returning here keeps the dismissal at the end from being raised as
    // well.
    if (IsRewardedReady()) return Show(rewarded_, placement);
  } else {
    // The dialog gets no closing action, so the dismissal below does not wait for it, unlike the
    // one for an interstitial.
    ShowOfflineDialog();
  }
  OnRewardedDismiss.Raise();
}

void AdsManager::Show(const Slot& slot, const std::string& placement) {
  // Stored because the reports are sent later, from callbacks that need the name given here. An
  // empty name leaves the previous one in use.
  if (!placement.empty()) placement_ = placement;
  Sdk().Show(slot.Format(), slot.adUnit);
}

void AdsManager::ShowMediationDebugger() const {
  Log::Info("--- AdsManager ShowMediationDebugger, initialized: {}", FormatValue(initialized_));
  if (initialized_) Sdk().ShowDebugger();
}

// Listeners get the placement the SDK reports, not `placement_`. Revenue and network are also kept
// in the slot, where `ReportView` reads them.
void AdsManager::RecordRevenue(Slot& slot, const AdInfo& ad, const RevenueEvent& event) {
  event.Raise(ad.network, MEDIATION_NETWORK, ad.revenue, ADS_REVENUE_CURRENCY, ad.placement);
  slot.revenue = ad.revenue;
  slot.networkName = ad.network;

  const std::string format = ToLower(EnumName(slot.type));
  Log::Info("-- AD {} revenue: {}", format, ad.revenue);
  Log::Info("-- AD {} countryCode: {}", format, country_code_);
  Log::Info("-- AD {} networkName: {}", format, ad.network);
  Log::Info("-- AD {} adUnitIdentifier: {}", format, ad.ad_unit);
  Log::Info("-- AD {} placement: {}", format, ad.placement);
}

void AdsManager::ReportView(const Slot& slot, Ad_State state) const {
  // The state goes out as its number in text, so an interrupted ad sends "-1", a failed one "0"
  // and a viewed one "1".
  Analytics::Send_AdView(EnumName(slot.type), placement_, std::to_string(static_cast<int>(state)), slot.networkName);
  // An impression is sent only for an ad that was viewed, while the view report above goes out for
  // each outcome.
  if (state != Ad_State::VIEW_SUCCESS) return;
  Analytics::Send_AdImpression(EnumName(slot.Format()), slot.networkName, placement_, slot.revenue);
}

}  // namespace tidemates
