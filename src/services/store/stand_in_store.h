// A test store that charges nothing.
#pragma once

#include <optional>

#include "services/stand_in/stand_in.h"
#include "services/store/store.h"

namespace tidemates::services {

// A purchase is on disk before it is reported and stays there until the game completes it. A deferred one is paid
// `kDeferral` later.
class StandInStore final : public Store, private StandIn {
 public:
  static constexpr std::chrono::seconds kDeferral = 2min;

  StandInStore();

  Future<Status> InitializeCore(const std::string& environment) override;
  void Initialize(std::vector<std::string> product_ids, Ref<StoreListener> listener) override;
  Future<Status> FetchAdditionalProducts(std::vector<std::string> product_ids) override;
  std::vector<Product> Products() const override { return products_; }
  void InitiatePurchase(const std::string& product_id) override;
  std::string InstallId() override;
  bool Finished(std::string_view transaction_id) const override;

 private:
  struct Order {
    std::string product_id;
    std::string transaction_id;
    TimePoint paid_at;
  };

  Routine CR_Initialize(std::vector<std::string> product_ids);
  Task<> CR_FetchProducts(std::vector<std::string> product_ids);
  Routine CR_Purchase(std::string product_id);
  Routine CR_Settle(Order order, bool report_deferral);

  void AddProducts(const std::vector<std::string>& product_ids);
  std::optional<Product> Find(const std::string& product_id) const;
  std::optional<Order> PlaceOrder(const std::string& product_id, TimePoint paid_at);
  void Report(const Order& order);
  void Fail(const Product& product, PurchaseFailure reason);

  Ref<StoreListener> listener_;
  std::vector<Product> products_;
  bool purchasing_ = false;
};

}  // namespace tidemates::services
