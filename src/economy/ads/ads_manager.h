// Interstitial and rewarded ads, reached as `App::Ads()`.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: does not start the ad service.
class AdsManager : public Component {
 public:
  void Init() {}
};

}  // namespace tidemates
