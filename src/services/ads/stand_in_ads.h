// Test ads in place of an ad mediation SDK.
#pragma once

#include <set>
#include <utility>

#include "services/ads/ads.h"
#include "services/stand_in/stand_in.h"

namespace tidemates::services {

// Plays the ads service with a set of loaded ads and a journal in place of real ones. Each loaded
// ad is known by its format and unit together, and IsReady only looks it up, changing nothing. The
// routines take the ad unit by value, so theirs outlives the caller's string while they wait.
class StandInAds final : public Ads, private StandIn {
 public:
  StandInAds() : StandIn("ads") {}

  // Notes only whether a key was given, so the key itself stays out of the journal.
  void SetSdkKey(const std::string& key) override { Note("set_sdk_key", {{"given", !key.empty()}}); }
  void Initialize(const std::vector<std::string>& ad_units) override;
  void SetHasUserConsent(bool consent) override;
  void SetDoNotSell(bool do_not_sell) override;

  void Load(AdFormat format, const std::string& ad_unit) override;
  bool IsReady(AdFormat format, const std::string& ad_unit) const override {
    return loaded_.contains({format, ad_unit});
  }
  void Show(AdFormat format, const std::string& ad_unit) override;
  void ShowDebugger() override;

 private:
  Routine CR_Initialize();
  Routine CR_Load(AdFormat format, std::string ad_unit);
  Routine CR_Show(AdFormat format, std::string ad_unit, bool was_ready);
  Routine CR_ShowDebugger();
  // Every format other than Rewarded raises its events on interstitial.
  AdEvents& EventsOf(AdFormat format) { return format == AdFormat::Rewarded ? rewarded : interstitial; }

  std::set<std::pair<AdFormat, std::string>> loaded_;
  bool initializing_ = false;
  bool has_consent_ = false;
  bool do_not_sell_ = false;
};

}  // namespace tidemates::services
