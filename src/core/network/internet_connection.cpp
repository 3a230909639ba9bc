/*
 * Runs two loops while the component is enabled: one times pings, the other turns reachability and
 * the average ping into an online flag and a quality. They share the window of recent pings and a
 * counter that holds decisions back until three pings have finished. Listeners hear only of
 * changes to the flag.
 */
#include "core/network/internet_connection.h"

#include <algorithm>

#include "core/app/app.h"
#include "core/util/remap.h"
#include "services/connectivity/connectivity.h"

namespace tidemates {
namespace {

constexpr Seconds kPingTimeout = 0.5s;

}  // namespace

REGISTER_COMPONENT(InternetConnection);

void InternetConnection::Describe(Schema<InternetConnection>& schema) {
  schema.Field("checkInterval", &InternetConnection::checkInterval_);
  schema.Field("pingInterval", &InternetConnection::pingInterval_);
  schema.Field("maxPing", &InternetConnection::maxPing_);
  schema.Field("forceOffline", &InternetConnection::forceOffline_);
}

float InternetConnection::Remap(float value, float from1, float to1, float from2, float to2) {
  return RemapRange(value, from1, to1, from2, to2);
}

// Subscribes a copy, since the handler is still called below.
void InternetConnection::AddInternetToggled(Ref<const Tracked> owner, std::function<void(bool)> handler) {
  internetToggled_.Subscribe(std::move(owner), handler);
  handler(online_);
}

bool InternetConnection::IsConnected() const { return !forceOffline_ && App::HasInternet() && GetAveragePing() >= 0; }

// A failed ping counts as `maxPing_`: with the default, 30, 60 and a failure average (30 + 60 +
// 150) / 3 = 80. Only an empty window gives -1, so failed pings lower the quality without making
// the game offline.
float InternetConnection::GetAveragePing() const {
  if (lastPings_.empty()) return -1;
  int sum = 0;
  for (const int ping : lastPings_) sum += ping == kFailedPing ? maxPing_ : ping;
  return static_cast<float>(sum) / static_cast<float>(lastPings_.size());
}

void InternetConnection::OnEnabled() {
  StartRoutine(CR_Decide());
  StartRoutine(CR_Ping(pingInterval_));
}

Routine InternetConnection::CR_Ping(Seconds interval) {
  for (;;) {
    const Seconds deadline = Time::Realtime() + kPingTimeout;
    const auto ping = services::Get<services::Connectivity>().Ping();
    co_await WaitUntil([&] { return ping.Done() || Time::Realtime() >= deadline; });

    // A ping past its deadline is recorded as failed. One entry leaves for each that enters,
    // keeping the window's length.
    const auto round_trip = ping.Done() && !ping.Failed() ? ping.Get() : std::nullopt;
    ++pingCounter_;
    lastPings_.pop_front();
    lastPings_.push_back(round_trip ? static_cast<int>(round_trip->count()) : kFailedPing);
    co_await WaitRealtime(interval);
  }
}

Routine InternetConnection::CR_Decide() {
  co_await WaitUntil([this] { return IsInitialized(); });
  for (;;) {
    Decide();
    co_await WaitRealtime(checkInterval_);
  }
}

void InternetConnection::Decide() {
  const bool was_online = std::exchange(online_, IsConnected());
  const float quality = Remap(GetAveragePing(), 0, static_cast<float>(maxPing_), 1, 0);
  // The quality is stored before the event is raised, so handlers read the new values.
  connectionQuality_ = online_ ? std::clamp(quality, 0.0f, 1.0f) : 0;
  if (online_ == was_online) return;

  const Seconds lasted = Time::Realtime() - std::exchange(lastChangeTime_, Time::Realtime());
  internetToggled_.Raise(online_);
  if (Constants::VERBOSE()) {
    Log::Info("Internet {}. Delta: {} seconds.", online_ ? "connected" : "disconnected", lasted.count());
  }
}

}  // namespace tidemates
