// The analytics event of the store's opening.
#include "integrations/analytics/analytics.h"
#include "integrations/attribution/apps_flyer_wrapper.h"

namespace tidemates {

void Analytics::Send_OpenStore(std::string_view store_context, const Ref<PopupStore>&) {
  // Incomplete: "store_offer" is the popup's first offer.
  ProcessEvent("open_store", {{"from", CurrentPlace()}, {"store_context", store_context}, {"store_offer", "none"}});
  AppsFlyerWrapper::Send_StorepageViewed();
}

}  // namespace tidemates
