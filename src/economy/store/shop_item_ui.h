// A tile of the store: shows an entry with its price or sale, and starts its purchase. A template may leave out any
// label or ribbon that it has no use for, except the price.
#pragma once

#include "economy/store/shop_config.h"
#include "engine/anim/ease.h"

namespace tidemates {

class Button;
class Label;

class ShopItemUI : public Component {
 public:
  static void Describe(Schema<ShopItemUI>& schema);

  void Setup(ShopConfig::Entry item, Seconds delay, std::int64_t now);

 private:
  void UpdateQuantities();
  void CustomItem(std::int64_t now);
  Routine CR_Timer();
  void OnPurchase();
  void OnPurchaseEvent(const std::string& product_id);

  Ref<SceneObject> root_;
  Ease ease_ = Ease::OutCubic;
  Ref<Label> gemsQuantity_;
  Ref<Label> ticketsQuantity_;
  Ref<Label> quantityOrig_;
  Ref<Label> info_;
  Ref<Label> price_;
  Ref<Label> priceOrig_;
  // Its parent is what shows and hides.
  Ref<Label> timer_;
  Ref<SceneObject> mostPopular_;
  Ref<SceneObject> bestOffer_;
  Ref<Button> button_;

  ShopConfig::Entry item_;
  bool forSale_ = false;
  // The product that a tap buys.
  std::string uid_;
  RoutineHandle countdown_;
};

}  // namespace tidemates
