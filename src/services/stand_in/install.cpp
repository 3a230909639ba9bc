#include "services/ads/stand_in_ads.h"
#include "services/analytics/stand_in_analytics.h"
#include "services/attribution/stand_in_attribution.h"
#include "services/browser/stand_in_browser.h"
#include "services/notifications/stand_in_notifications.h"
#include "services/push/stand_in_push.h"
#include "services/review/stand_in_review.h"
#include "services/share/stand_in_share.h"
#include "services/social/stand_in_sign_ins.h"
#include "services/stand_in/stand_in.h"
#include "services/store/stand_in_store.h"
#include "services/support/stand_in_support_desk.h"

namespace tidemates::services {

void InstallStandIns(std::shared_ptr<StandInDesk> desk) {
  // Must stay ahead of the rest: the StandIn constructor looks up the installed desk to load its
  // state file and keeps a pointer to it.
  Install(std::move(desk));
  Install<Ads>(std::make_shared<StandInAds>());
  Install<Analytics>(std::make_shared<StandInAnalytics>());
  Install<Attribution>(std::make_shared<StandInAttribution>());
  Install<Browser>(std::make_shared<StandInBrowser>());
  Install<CrashReports>(std::make_shared<StandInCrashReports>());
  // Needs nothing from the desk, since it only reports that it is unsupported.
  Install<DeviceAccount>(std::make_shared<UnsupportedDeviceAccount>());
  Install<GamesSignIn>(std::make_shared<StandInGamesSignIn>());
  Install<Notifications>(std::make_shared<StandInNotifications>());
  Install<Push>(std::make_shared<StandInPush>());
  Install<Review>(std::make_shared<StandInReview>());
  Install<Share>(std::make_shared<StandInShare>());
  Install<SocialLogin>(std::make_shared<StandInSocialLogin>());
  Install<Store>(std::make_shared<StandInStore>());
  Install<SupportDesk>(std::make_shared<StandInSupportDesk>());
}

}  // namespace tidemates::services
