// Where the analytics funnel posts its events.
#pragma once

#include "integrations/analytics/analytics.h"

namespace tidemates::KestrelleAnalytics {

class IAnalyticsTarget {
 public:
  virtual ~IAnalyticsTarget() = default;

  virtual bool IsReady() const = 0;
  // Exactly one kind.
  virtual Analytics::Target Type() const = 0;
  // A second event of the same `report` is dropped.
  virtual void PostEvent(const std::string& name, const Json& parameters, const std::string& report) = 0;
};

// The backend's analytics service, which takes only texts and numbers.
class FirebaseAnalyticsTarget final : public IAnalyticsTarget {
 public:
  bool IsReady() const override;
  Analytics::Target Type() const override { return Analytics::Target::Firebase; }
  void PostEvent(const std::string& name, const Json& parameters, const std::string& report) override;
};

}  // namespace tidemates::KestrelleAnalytics
