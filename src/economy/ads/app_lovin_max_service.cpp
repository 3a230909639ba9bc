/*
 * Starts the ad SDK with the key and ad units of the deployment environment, and has a component
 * that announces when the SDK is up.
 */
#include "economy/ads/app_lovin_max_service.h"

#include "core/config/deployment_environment.h"
#include "services/ads/ads.h"

namespace tidemates {

REGISTER_COMPONENT(AppLovinMaxService);

// Gives the key before initializing, and returns the units because the caller needs them to load
// and show ads.
AdUnits StartAdSdk() {
  AdUnits units{Project::Environment.Variables["appLovin/adUnitInterstitial"],
                Project::Environment.Variables["appLovin/adUnitRewarded"]};
  auto& sdk = services::Get<services::Ads>();
  sdk.SetSdkKey(Project::Environment.Variables["appLovin/SDKKey"]);
  sdk.Initialize({units.adUnitInterstitial, units.adUnitRewarded});
  return units;
}

void AppLovinMaxService::OnEnabled() {
  services::Get<services::Ads>().initialized.Subscribe(this, [this](const services::AdsConfiguration& configuration) {
    if (!configuration.initialized) {
      Log::Error("--- MAX SDK OnSdkInitialized failed to initialize successfully.");
      // The subscription stays in place, so the answer to this new attempt comes back to the same
      // handler.
      return Initialize();
    }
    // Set before the event is raised, so its handlers already find the flag true.
    initialized_ = true;
    OnSdkInitialized.Raise();
  });
}

void AppLovinMaxService::OnDisabled() { services::Get<services::Ads>().initialized.Unsubscribe(this); }

}  // namespace tidemates
