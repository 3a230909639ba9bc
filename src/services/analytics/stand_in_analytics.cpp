/*
 * Answers requests for ids and journals events without any network. A decision picks success or
 * failure at each request, and both outcomes come back through Later as a future.
 */
#include "services/analytics/stand_in_analytics.h"

#include "services/operation.h"

namespace tidemates::services {
namespace {

const Decision kInstanceId("analytics.instance_id", {"succeed", "fail"});
const Decision kAdvertisingId("analytics.advertising_id", {"succeed", "fail"});

ServiceError Unavailable() { return {ErrorCode::Unavailable, "The id is not available"}; }

}  // namespace

Future<Result<std::string>> StandInAnalytics::InstanceId() {
  if (OutcomeOf(kInstanceId) == "fail") return Later<Result<std::string>>(this, Unavailable());
  return Later<Result<std::string>>(this, KeptId("instance_id"));
}

Future<Result<AdvertisingId>> StandInAnalytics::RequestAdvertisingId() {
  if (OutcomeOf(kAdvertisingId) == "fail") return Later<Result<AdvertisingId>>(this, Unavailable());
  // A success always reports tracking as enabled; the failure above carries no id at all.
  return Later<Result<AdvertisingId>>(this, AdvertisingId{KeptId("advertising_id"), true});
}

void StandInAnalytics::SetCollectionEnabled(bool enabled) {
  collecting_ = enabled;
  Note("set_collection_enabled", {{"value", enabled}});
}

void StandInAnalytics::LogEvent(const std::string& name, const Json& parameters, const std::string& report) {
  // While collection is off, Takes is not even asked, so an event dropped here does not use up its
  // report.
  if (collecting_ && Takes(report)) Note("event", {{"name", name}, {"parameters", parameters}, {"report", report}});
}

}  // namespace tidemates::services
