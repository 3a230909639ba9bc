// Keeps a server timestamp fresh: it fetches one when enabled and whenever the application comes back.
#pragma once

#include "core/time/server_time_fetcher.h"
#include "engine/scene/component.h"

namespace tidemates {

class ServerTimeMonitor : public Component {
 public:
  static void Describe(Schema<ServerTimeMonitor>& schema);

  // The last valid one.
  ServerTimestamp Timestamp() const { return timestamp_; }
  // Asks for a fetch once the cool-down is over.
  void Invalidate() { invalidated_ = true; }

 private:
  void OnEnabled() override;
  void OnDisabled() override { StopAllRoutines(); }
  void OnApplicationFocus(bool focused) override { invalidated_ |= focused; }
  void OnApplicationPause(bool paused) override { invalidated_ |= !paused; }
  Routine MonitorServerTime();

  int timeoutSec_ = 10;
  int cooldownSec_ = 10;
  bool invalidated_ = false;
  Seconds lastFetchTime_{};
  ServerTimestamp timestamp_;
};

}  // namespace tidemates
