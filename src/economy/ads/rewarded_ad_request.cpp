/*
 * Turns three separate events of `AdsManager` into one outcome: the first to fire drops all three
 * subscriptions, then runs its handler.
 */
#include "economy/ads/rewarded_ad_request.h"

#include "core/app/app.h"
#include "core/popups/popup_info.h"
#include "economy/ads/ads_manager.h"

namespace tidemates {
namespace {

void StopListening(const Tracked* owner) {
  AdsManager& ads = *App::Ads();
  for (Event<>* outcome : {&ads.OnRewardedFailToDisplay, &ads.OnRewardedDismiss, &ads.OnRewardedViewed}) {
    outcome->Unsubscribe(owner);
  }
}

void Listen(Event<>& outcome, const Tracked* owner, Action handler) {
  outcome.Subscribe(owner, [owner, handler = std::move(handler)] {
    // Dropped before the handler runs, so a new request made inside it keeps its own
    // subscriptions.
    StopListening(owner);
    handler();
  });
}

}  // namespace

void RequestRewardedAd(const Tracked* owner, const std::string& placement, RewardedAdHandlers handlers) {
  AdsManager& ads = *App::Ads();
  // Clears what an earlier request of the same owner left, which would otherwise run old handlers.
  StopListening(owner);
  Listen(ads.OnRewardedFailToDisplay, owner, [on_fail = std::move(handlers.on_fail_to_display)] {
    on_fail();
    PopupInfo::ShowLiteral("Error", "Sorry, an error has occurred. Please try again later.");
  });
  Listen(ads.OnRewardedDismiss, owner, std::move(handlers.on_dismiss));
  Listen(ads.OnRewardedViewed, owner, std::move(handlers.on_viewed));
  // Comes last, so that an immediate failure is heard too.
  ads.ShowRewarded(placement);
}

}  // namespace tidemates
