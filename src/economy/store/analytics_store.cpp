// The analytics event of the store's opening.
#include "economy/store/popup_store.h"
#include "engine/base/strings.h"
#include "integrations/analytics/analytics.h"
#include "integrations/attribution/apps_flyer_wrapper.h"

namespace tidemates {
namespace {

// "none" stands for no popup or no offer in it, and "unknown" for an offer whose name is blank
// once the engine's suffix is cut: "Pack(Clone)" gives "Pack", while "(Clone)" alone gives
// "unknown".
std::string OfferName(const Ref<PopupStore>& popup) {
  const Ref<SceneObject> offer = popup ? popup->FirstOffer() : nullptr;
  if (!offer) return "none";
  const std::string name = Trim(ReplaceAll(offer->Name(), "(Clone)", ""));
  return name.empty() ? "unknown" : name;
}

}  // namespace

void Analytics::Send_OpenStore(std::string_view store_context, const Ref<PopupStore>& popup) {
  ProcessEvent("open_store",
               {{"from", CurrentPlace()}, {"store_context", store_context}, {"store_offer", OfferName(popup)}});
  AppsFlyerWrapper::Send_StorepageViewed();
}

}  // namespace tidemates
