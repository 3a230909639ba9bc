// Interstitial and rewarded ads, reached as `App::Ads()`.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: does not start the ad service.
class AdsManager : public Component {
 public:
  // With whether the advert was shown.
  static inline Event<bool> OnInterstitialDismiss;

  void Init();
  bool IsInterstitialReady() const { return false; }
  void ShowInterstitial(std::string_view /*placement*/) { OnInterstitialDismiss.Raise(false); }
};

}  // namespace tidemates
