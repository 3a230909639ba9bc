#include "economy/ads/app_lovin_max_service.h"

#include "core/state/game.h"
#include "services/ads/ads.h"

namespace tidemates {

REGISTER_COMPONENT(AppLovinMaxService);

AdUnits StartAdSdk() {
  AdUnits units{Game::Deployment.Variable("appLovin/adUnitInterstitial"),
                Game::Deployment.Variable("appLovin/adUnitRewarded")};
  auto& sdk = services::Get<services::Ads>();
  sdk.SetSdkKey(Game::Deployment.Variable("appLovin/SDKKey"));
  sdk.Initialize({units.adUnitInterstitial, units.adUnitRewarded});
  return units;
}

void AppLovinMaxService::OnEnabled() {
  services::Get<services::Ads>().initialized.Subscribe(this, [this](const services::AdsConfiguration& configuration) {
    if (!configuration.initialized) {
      Log::Error("--- MAX SDK OnSdkInitialized failed to initialize successfully.");
      return Initialize();
    }
    initialized_ = true;
    OnSdkInitialized.Raise();
  });
}

void AppLovinMaxService::OnDisabled() { services::Get<services::Ads>().initialized.Unsubscribe(this); }

}  // namespace tidemates
