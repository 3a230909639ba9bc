// The start of the ad mediation SDK, and a component that tells whether it has started.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tidemates {

struct AdUnits {
  std::string adUnitInterstitial;
  std::string adUnitRewarded;
};

// With the deployment's key and ad units. The outcome arrives through `services::Ads::initialized`.
AdUnits StartAdSdk();

// Listens while it is enabled, and starts the SDK again when it fails. `AdsManager` does not depend on it.
class AppLovinMaxService : public Component {
 public:
  void Initialize() { units_ = StartAdSdk(); }
  bool IsInitialized() const { return initialized_; }
  const AdUnits& Units() const { return units_; }

  Event<> OnSdkInitialized;

 private:
  void OnEnabled() override;
  void OnDisabled() override;

  AdUnits units_;
  bool initialized_ = false;
};

}  // namespace tidemates
