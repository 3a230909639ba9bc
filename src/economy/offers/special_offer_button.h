// The home's floating button for the running special offer. It leaves when the offer is bought or over.
#pragma once

#include "core/popups/popup_button.h"
#include "economy/store/shop_config.h"

namespace tidemates {

class Label;

class SpecialOfferButton : public PopupButton {
 public:
  static void Describe(Schema<SpecialOfferButton>& schema);

  void Init() override;
  void OnPointerUp(const PointerEvent& event) override;

 private:
  void OnEnabled() override;

  void Appear();
  Routine Timer(std::int64_t offer_end);
  void onPurchase(const std::string& product_id);

  Ref<Label> timerLabel_;
  Ref<SceneObject> timer_;
  ShopConfig::Entry specialOffer_;
};

}  // namespace tidemates
