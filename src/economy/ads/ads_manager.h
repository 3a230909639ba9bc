// The gateway to interstitial and rewarded ads, reached as `App::Ads()`. It keeps one of each loaded.
//
// An outcome arrives only through the events: subscribe before asking for an ad, and unsubscribe in the handler.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tidemates {

namespace services {
enum class AdFormat;
struct AdInfo;
struct AdsConfiguration;
}  // namespace services

enum class Ad_Type { INTERSTITIAL = 0, REWARDED = 1 };
ENUM_NAMES(Ad_Type, INTERSTITIAL, REWARDED)

enum class Ad_State { USER_INTERRUPTED = -1, SERVER_FAIL = 0, VIEW_SUCCESS = 1 };

class AdsManager : public Component {
 public:
  // The attribution service's code for the mediation network.
  static constexpr int MEDIATION_NETWORK = 3;
  static constexpr char ADS_REVENUE_CURRENCY[] = "USD";

  // The ad network, `MEDIATION_NETWORK`, the revenue, its currency, and the placement as the SDK reports it.
  using RevenueEvent = Event<const std::string&, int, double, const std::string&, const std::string&>;
  static inline RevenueEvent OnInterstitialAdRevenuePaid;
  static inline RevenueEvent OnRewardedAdRevenuePaid;

  Event<> OnRewardedLoaded;
  // `ShowRewarded` ends with exactly one of these three. A dismissal is an ad closed early, not ready, or offline.
  Event<> OnRewardedFailToDisplay;
  Event<> OnRewardedDismiss;
  Event<> OnRewardedViewed;
  // Whether the ad was shown.
  Event<bool> OnInterstitialDismiss;

  // Starts the SDK once the launch scene is open; the launch goes on when it has answered.
  void Init();

  bool IsInterstitialReady() const;
  bool IsRewardedReady() const;
  // Online and with no ad ready it does nothing and raises nothing: test `IsInterstitialReady` first.
  void ShowInterstitial(const std::string& placement);
  void ShowRewarded(const std::string& placement);
  void LoadInterstitial() const { Load(interstitial_); }
  void LoadRewardedAd() const { Load(rewarded_); }

  // For QA: while ads are skipped, every request succeeds at once.
  bool SkipAds() const { return skipAds_; }
  void ToggleSkipAds() { skipAds_ = !skipAds_; }
  void ShowMediationDebugger() const;

 private:
  // What is known of one ad format.
  struct Slot {
    services::AdFormat Format() const;

    Ad_Type type;
    std::string adUnit;
    // Of the last revenue report.
    double revenue = 0;
    std::string networkName;
    // Failed loads in a row.
    int retryAttempt = 0;
  };

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

  Task<> InitializeAsync();
  void OnSdkInitialized(const services::AdsConfiguration& configuration);
  void OnTransparencyChecked();
  void FinishInitialization();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();

  bool IsReady(const Slot& slot) const;
  static void Load(const Slot& slot);
  void RetryLoad(Slot& slot);
  void Show(const Slot& slot, const std::string& placement);
  void RecordRevenue(Slot& slot, const services::AdInfo& ad, const RevenueEvent& event);
  void ReportView(const Slot& slot, Ad_State state) const;

  Slot interstitial_{Ad_Type::INTERSTITIAL};
  Slot rewarded_{Ad_Type::REWARDED};
  // The last one that was not empty.
  std::string placement_;
  std::string country_code_;
  bool initialized_ = false;
  bool playingRewarded_ = false;
  bool skipAds_ = false;
};

}  // namespace tidemates
