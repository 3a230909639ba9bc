// In-app purchases, reached as `App::IAP()`. Every product is a consumable, named by the catalogue's short id.
//
// To sell an entry, call `ShopConfig::SetLastItemPurchased` and then `DoBuyConsumableAsync`; the grant follows by
// itself whenever the store reports the payment, which may be at a later launch.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "services/store/store.h"

namespace tidemates {

class IAP : public Component, public services::StoreListener {
 public:
  static constexpr std::string_view logHeaderError = "<b><color=#FF5555>Kiln IAP Error</color></b>\n";

  static inline Event<> onKilnPurchasingInitialized;
  // With the store's product id, after every paid purchase; also after one that matched no entry.
  static inline Event<const std::string&> onPurchase;

  // What the store may put before a short id.
  static std::string prefix();
  static std::string RemovePrefix(std::string_view product_id);
  static std::string GetFullIAP(std::string_view uid) { return std::string(uid); }
  // The first well-known short id that `product_id` contains, or else `product_id`.
  static std::string GetFormattedProductID(std::string_view product_id);

  // Purchasing starts once the remote configuration has been applied. What it grants while a cloud check waits is
  // kept for either save (`UnsettledGrants`).
  void Init();
  bool Initialized() const { return initialized_; }
  // Registers the ids that are new.
  void FetchAdditionalProducts(const std::vector<std::string>& ids);

  // Whether the purchase was started; the loading overlay then stays until the store answers.
  bool DoBuyConsumableAsync(std::string_view id);

  std::optional<services::Product> GetProduct(std::string_view id) const;
  std::vector<services::Product> GetProducts() const;
  // Empty, or 0, for an unknown product.
  std::string GetLocalizedText(std::string_view id) const;
  double GetPrice(std::string_view id) const;
  std::string GetStoreCurrency() const;
  // Whether the store holds a receipt for exactly this id.
  bool HasPurchasedProduct(std::string_view product_id) const;

  void OnInitialized() override;
  void OnInitializeFailed(services::StoreInitFailure reason, const std::string& message) override;
  services::PurchaseHandling ProcessPurchase(const services::Purchase& purchase) override;
  void OnPurchaseFailed(const services::Product& product, services::PurchaseFailure reason) override;
  void OnDeferredPurchase(const services::Product& /*product*/) override { onDeferredPurchaseTriggered_ = true; }
  void OnPurchaseFinished(const services::Purchase& purchase) override;

 private:
  void Update() override;
  void OnDestroyed() override { onPurchase.Clear(); }

  Task<> InitAsync();
  void InitPurchasing();
  Task<> FetchAsync(std::vector<std::string> ids);

  std::vector<std::string> inapps_;
  bool initialized_ = false;
  bool onDeferredPurchaseTriggered_ = false;
  bool fetchingAdditionalProducts_ = false;
};

}  // namespace tidemates
