// The analytics service.
#pragma once

#include <string>

#include "engine/async/future.h"
#include "engine/base/json.h"
#include "services/result.h"
#include "services/services.h"

namespace tidemates::services {

struct AdvertisingId {
  std::string id;
  bool tracking_enabled = false;
};

class Analytics : public Service {
 public:
  // Names this installation.
  virtual Future<Result<std::string>> InstanceId() = 0;
  virtual Future<Result<AdvertisingId>> RequestAdvertisingId() = 0;

  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void SetUserId(const std::string& id) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  // `parameters` is an object of texts, integers and floating-point numbers. A second event of the same `report` is
  // dropped, so that one sent again after a kill counts once.
  virtual void LogEvent(const std::string& name, const Json& parameters, const std::string& report) = 0;
};

}  // namespace tidemates::services
