// The analytics event of the store's opening.
#include "integrations/analytics/analytics.h"

namespace tidemates {

void Analytics::Send_OpenStore(std::string_view store_context, const Ref<PopupStore>&) {
  // Incomplete: "store_offer" is the popup's first offer, and the attribution event "storepage_viewed" follows.
  ProcessEvent("open_store", {{"from", CurrentPlace()}, {"store_context", store_context}, {"store_offer", "none"}});
}

}  // namespace tidemates
