// In-app purchases, reached as `App::IAP()`.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: sells nothing.
class IAP : public Component {
 public:
  static inline Event<> onKilnPurchasingInitialized;
  // With the store's product id, after the purchase has been granted.
  static inline Event<const std::string&> onPurchase;

  void Init() {}
  // Whether the purchase was started.
  bool DoBuyConsumableAsync(std::string_view /*id*/) { return false; }
  // The short id within a store product id.
  static std::string GetFormattedProductID(std::string_view product_id) { return std::string(product_id); }
  // The store's price text.
  std::string GetLocalizedText(std::string_view /*product_id*/) const { return {}; }
  // Whether the store holds a receipt for it.
  bool HasPurchasedProduct(std::string_view /*product_id*/) const { return false; }
};

}  // namespace tidemates
