// The platform store's purchases of consumable products.
#pragma once

#include <string>
#include <vector>

#include "engine/async/future.h"
#include "services/result.h"
#include "services/services.h"

namespace tidemates::services {

enum class StoreInitFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
ENUM_NAMES(StoreInitFailure, PurchasingUnavailable, NoProductsAvailable, AppNotKnown)

enum class PurchaseFailure {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};
ENUM_NAMES(PurchaseFailure, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable, SignatureInvalid,
           UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown)

// Complete lets the store finish the transaction; Pending makes it report the purchase again, at the latest on the
// next launch.
enum class PurchaseHandling { Complete, Pending };

struct Product {
  std::string id;
  std::string title;
  std::string price_text;  // As the player's region writes it.
  double price = 0;
  std::string currency;  // ISO code.
  bool available = true;
  bool has_receipt = false;
};

struct Receipt {
  std::string transaction_id;
  TimePoint purchase_date{};
};

struct Purchase {
  Product product;
  std::string transaction_id;
  Receipt receipt;
  bool deferred = false;  // Not paid yet; it is reported again once it is.
};

class StoreListener {
 public:
  virtual void OnInitialized() = 0;
  virtual void OnInitializeFailed(StoreInitFailure reason, const std::string& message) = 0;
  virtual PurchaseHandling ProcessPurchase(const Purchase& purchase) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailure reason) = 0;
  // The store has finished the order that `ProcessPurchase` completed: it reports it no more.
  virtual void OnPurchaseFinished(const Purchase& purchase) = 0;
  // The player has just put off paying for this product.
  virtual void OnDeferredPurchase(const Product& product) = 0;

 protected:
  ~StoreListener() = default;
};

class Store : public Service {
 public:
  // Starts the gaming-services core that purchasing stands on.
  virtual Future<Status> InitializeCore(const std::string& environment) = 0;
  // Unfinished purchases of earlier launches are reported after `OnInitialized`. A component passes `{this, this}`.
  virtual void Initialize(std::vector<std::string> product_ids, Ref<StoreListener> listener) = 0;
  virtual Future<Status> FetchAdditionalProducts(std::vector<std::string> product_ids) = 0;

  virtual std::vector<Product> Products() const = 0;
  // Ends in one of the listener's `ProcessPurchase`, `OnPurchaseFailed` and `OnDeferredPurchase`.
  virtual void InitiatePurchase(const std::string& product_id) = 0;

  // The platform's identity of this install of the game: it lasts as long as the install, a reinstall included, and a
  // backup of the game's files restored elsewhere does not bring it. Empty when the store has none.
  virtual std::string InstallId() = 0;
  // Whether this install's store sold the order of that id and has finished it; false for one that it still reports,
  // and for one that it never sold.
  virtual bool Finished(std::string_view transaction_id) const = 0;
};

}  // namespace tidemates::services
