// Install attribution and its in-app events.
#pragma once

#include <map>
#include <string>

#include "engine/base/clock.h"
#include "engine/base/enums.h"
#include "engine/base/event.h"
#include "services/services.h"

namespace tidemates::services {

enum class DeepLinkStatus { Found, NotFound, Error };
ENUM_NAMES(DeepLinkStatus, Found, NotFound, Error)

struct DeepLink {
  DeepLinkStatus status = DeepLinkStatus::NotFound;
  bool deferred = false;  // It was followed before the game was installed.
  std::map<std::string, std::string> data;
};

struct AdRevenue {
  std::string network;
  int mediation_network = 0;
  std::string currency;
  double revenue = 0;
};

struct PurchaseConnector {
  std::string store;
  bool sandbox = false;
  int store_kit_version = 1;
  bool log_purchase_revenue = true;
};

class Attribution : public Service {
 public:
  using Values = std::map<std::string, std::string>;

  Event<const DeepLink&> deep_link;
  // Raised only when `Initialize` asked for conversion data.
  Event<const std::string&> conversion_data;
  Event<const std::string&> conversion_data_failed;
  Event<const std::string&> app_open_attribution;
  Event<const std::string&> app_open_attribution_failed;

  virtual void WaitForTrackingAuthorization(Seconds limit) = 0;
  virtual void SetDebug(bool debug) = 0;
  virtual void SetAdSupportDisabled(bool disabled) = 0;
  virtual void SetAdvertisingIdsDisabled(bool disabled) = 0;
  // For a user under the data-protection regulation.
  virtual void SetConsent(bool data_usage, bool ad_personalization) = 0;
  virtual void Initialize(const std::string& developer_key, const std::string& app_id, bool want_conversion_data) = 0;
  virtual void ObservePurchases(const PurchaseConnector& connector) = 0;
  virtual void SetCustomerUserId(const std::string& id) = 0;
  virtual void Start() = 0;

  // The service's own id of this device.
  virtual std::string getAppsFlyerId() = 0;
  // A second event or revenue of the same `report` is dropped, so that one sent again after a kill counts once.
  virtual void SendEvent(const std::string& name, const Values& values, const std::string& report) = 0;
  virtual void LogAdRevenue(const AdRevenue& revenue, const Values& parameters, const std::string& report) = 0;
  // Writes to the service's own log.
  virtual void WriteLog(const std::string& topic, const std::string& text) = 0;
};

}  // namespace tidemates::services
