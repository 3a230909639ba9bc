// Asking the backend for its time.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/async/task.h"

namespace tidemates {

struct ServerTimestamp {
  std::int64_t milliseconds = 0;
  std::int64_t seconds = 0;

  bool IsValid() const { return milliseconds > 0; }
};

namespace ServerTimeFetcher {

// Device epoch seconds of the last success of `FetchServerTimeAsync`.
inline std::int64_t lastFetch = 0;

// The empty timestamp on any failure.
Task<ServerTimestamp> FetchServerTimeAsync(Seconds timeout);

// Nothing when no time came back; the empty timestamp when one did that does not read. Failures are logged.
Task<std::optional<ServerTimestamp>> Request(Seconds timeout);

}  // namespace ServerTimeFetcher
}  // namespace tidemates
