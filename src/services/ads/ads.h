// Ad mediation: full-screen interstitial and rewarded ads.
#pragma once

#include <string>
#include <vector>

#include "engine/base/enums.h"
#include "engine/base/event.h"
#include "services/services.h"

namespace tidemates::services {

enum class AdFormat { Interstitial, Rewarded };
ENUM_NAMES(AdFormat, Interstitial, Rewarded)

struct AdsConfiguration {
  bool initialized = false;
  std::string country_code;
};

struct AdInfo {
  std::string ad_unit;
  std::string network;
  std::string placement;
  double revenue = 0;  // US dollars.
};

struct AdError {
  std::string code;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// An ad that is shown raises, in this order: displayed, revenue_paid, rewarded (if it was earned) and hidden.
struct AdEvents {
  Event<const AdInfo&> loaded;
  Event<const AdInfo&, const AdError&> load_failed;
  Event<const AdInfo&, const AdError&> display_failed;
  Event<const AdInfo&> displayed;
  Event<const AdInfo&> clicked;
  Event<const AdInfo&> revenue_paid;
  Event<const AdInfo&, const AdReward&> rewarded;
  Event<const AdInfo&> hidden;
};

class Ads : public Service {
 public:
  // The outcome of `Initialize`. On the first launch it follows the service's own consent screen.
  Event<const AdsConfiguration&> initialized;
  AdEvents interstitial;
  AdEvents rewarded;

  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void Initialize(const std::vector<std::string>& ad_units) = 0;
  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void SetDoNotSell(bool do_not_sell) = 0;

  virtual void Load(AdFormat format, const std::string& ad_unit) = 0;
  virtual bool IsReady(AdFormat format, const std::string& ad_unit) const = 0;
  // Uses up the loaded ad.
  virtual void Show(AdFormat format, const std::string& ad_unit) = 0;
  virtual void ShowDebugger() = 0;
};

}  // namespace tidemates::services
