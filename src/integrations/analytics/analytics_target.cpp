/*
 * Reduces an event's parameters to texts and numbers and hands the event to the analytics service.
 * A parameter that does not fit is logged and left out, but the event still goes. `PostEvent` does
 * not ask `IsReady`, so that check is the caller's.
 */
#include "integrations/analytics/analytics_target.h"

#include "engine/base/log.h"
#include "online/backend/firebase_manager.h"
#include "services/analytics/analytics.h"

namespace tidemates::KestrelleAnalytics {

bool FirebaseAnalyticsTarget::IsReady() const { return FirebaseManager::IsRunning(); }

void FirebaseAnalyticsTarget::PostEvent(const std::string& name, const Json& parameters, const std::string& report) {
  Json accepted = Json::object();
  for (const auto& [key, value] : parameters.items()) {
    if (key.empty()) {
      Log::Info("<color=red>key is null!</color>");
    } else if (value.is_null()) {
      Log::Info("<color=red>value is null! - Key:{}</color>", key);
    } else if (value.is_boolean()) {
      // Sent as text: true becomes "True".
      accepted[key] = value.get<bool>() ? "True" : "False";
    } else if (value.is_string() || value.is_number()) {
      accepted[key] = value;
    } else {
      Analytics::Warn(
          fmt::format("Analytics: Not valid type for parameter {} {} {}", key, DumpJson(value), value.type_name()));
    }
  }
  // A standard exception ends here in the log, so the caller learns of no failure.
  try {
    services::Get<services::Analytics>().LogEvent(name, accepted, report);
  } catch (const std::exception& error) {
    Log::Error(error.what());
  }
}

}  // namespace tidemates::KestrelleAnalytics
