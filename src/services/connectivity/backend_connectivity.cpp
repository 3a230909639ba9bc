/*
 * Judges the connection by pings to the backend: their outcomes update counters that `IsReachable`
 * reads along with the network condition, sending nothing itself.
 */
#include "services/connectivity/backend_connectivity.h"

#include <algorithm>

#include "engine/async/routines.h"
#include "engine/net/http.h"
#include "services/backend/backend.h"

namespace tidemates::services {
namespace {

// Far longer than the game waits for a ping: a slow connection is poor, not absent.
constexpr Seconds kPingTimeout = 3s;
constexpr int kLostPingsForOffline = 2;

}  // namespace

bool BackendConnectivity::IsReachable() const {
  return Http::Condition() != NetworkCondition::Off && unanswered_ < kLostPingsForOffline;
}

Future<std::optional<std::chrono::milliseconds>> BackendConnectivity::Ping() { return Spawn(this, CR_Ping()); }

Task<std::optional<std::chrono::milliseconds>> BackendConnectivity::CR_Ping() {
  const int number = ++sent_;
  const Seconds start = DeviceClock().Uptime();
  const HttpResponse response =
      co_await Http::Send({.url = Get<Backend>().Settings().ping_url, .timeout = kPingTimeout});
  if (response.failure != HttpFailure::None) {
    // Pings may overlap and end out of order. If ping 3 was answered and ping 2 then times out, 2
    // > 3 is false and the stale loss is not counted. Nor is a loss while the network is off.
    if (number > last_answered_ && Http::Condition() != NetworkCondition::Off) ++unanswered_;
    co_return std::nullopt;
  }
  // A late answer to an older ping must not lower the number.
  last_answered_ = std::max(last_answered_, number);
  unanswered_ = 0;
  co_return std::chrono::round<std::chrono::milliseconds>(DeviceClock().Uptime() - start);
}

}  // namespace tidemates::services
