/*
 * Runs a routine while enabled that waits for the invalidated flag and the cool-down, then fetches
 * the server time and keeps it if valid.
 */
#include "core/time/server_time_monitor.h"

namespace tidemates {

REGISTER_COMPONENT(ServerTimeMonitor);

void ServerTimeMonitor::Describe(Schema<ServerTimeMonitor>& schema) {
  schema.Field("timeoutSec", &ServerTimeMonitor::timeoutSec_);
  schema.Field("cooldownSec", &ServerTimeMonitor::cooldownSec_);
  schema.Method("Invalidate", &ServerTimeMonitor::Invalidate);
}

void ServerTimeMonitor::OnEnabled() {
  StartRoutine(MonitorServerTime());
  Invalidate();
}

Routine ServerTimeMonitor::MonitorServerTime() {
  for (;; co_await NextFrame()) {
    if (!invalidated_ || Time::Realtime() - lastFetchTime_ < Seconds(cooldownSec_)) continue;
    // Cleared before the wait, so an Invalidate that arrives during the fetch survives and leads
    // to another one.
    invalidated_ = false;
    const ServerTimestamp fetched = co_await ServerTimeFetcher::FetchServerTimeAsync(Seconds(timeoutSec_));
    if (fetched.IsValid()) {
      timestamp_ = fetched;
      Log::Info("Server time: {}", fetched.seconds);
    }
    // Counted from the end of the attempt, failed ones included.
    lastFetchTime_ = Time::Realtime();
  }
}

}  // namespace tidemates
