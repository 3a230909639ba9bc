/*
 * Holds the last time fetched from the server and serves it through static readers, which use the
 * device clock when there is none. Creation, a return from the background or a read of expired
 * time can start `FetchServerTime`, which stores the reply along with the device time and uptime
 * of its arrival and then raises `OnFetch`. The first valid reply close enough to the device clock
 * also fixes a reference between that clock and the uptime, against which `IsValidLocalTime` later
 * looks for changes.
 */
#include "core/time/server_time.h"

#include <cstdlib>

#include "core/app/app.h"
#include "core/time/network_time.h"
#include "engine/base/format.h"
#include "engine/platform/platform.h"

namespace tidemates {
namespace {

// Seconds by which the device clock may differ from the server's, and then move against the uptime.
constexpr std::int64_t kMaxDeviation = 300;
constexpr std::int64_t kMaxDrift = 30;

std::int64_t UptimeSeconds() { return static_cast<std::int64_t>(DeviceClock().Uptime().count()); }

}  // namespace

REGISTER_COMPONENT(ServerTime);

void ServerTime::OnCreated() {
  // A second component does not take over, and `OnDestroyed` leaves the shared state alone unless
  // it runs on the registered one.
  if (instance_) return;
  instance_ = this;
  if (App::HasInternet()) StartRoutine(FetchServerTime());
}

void ServerTime::OnDestroyed() {
  if (instance_ != this) return;
  OnFetch.Clear();
  instance_ = nullptr;
}

void ServerTime::OnApplicationPause(bool paused) {
  if (!paused && instance_ == this && FetchAfterReturnBG()) StartRoutine(FetchServerTime());
}

ServerTimestamp ServerTime::Held() {
  if (!instance_) return {};
  // The fetch is started but not awaited, so the caller gets what is held at this moment.
  if (instance_->IsExpired() && instance_->MayFetch()) instance_->StartRoutine(instance_->FetchServerTime());
  return instance_->serverTime_;
}

std::int64_t ServerTime::Now() {
  const std::int64_t seconds = Held().seconds;
  return seconds != 0 ? seconds : NetworkTime::NowTS();
}

std::int64_t ServerTime::NowMS() {
  const std::int64_t milliseconds = Held().milliseconds;
  return milliseconds != 0 ? milliseconds : NetworkTime::NowMS();
}

EpochTimestamp ServerTime::NowEpoch() { return IsValid() ? EpochTimestamp(Now()) : EpochTimestamp::Now(); }

std::int64_t ServerTime::CurrentServerTime() {
  const std::int64_t fetched = Held().seconds;
  // Adds the uptime passed since the fetch: 1000 fetched at uptime 50 and read at uptime 80 gives
  // 1030.
  const std::int64_t now = fetched != 0 ? fetched + UptimeSeconds() - LastSavedTs() : NetworkTime::NowTS();
  Log::Info("CurrentServerTime:{}", now);
  return now;
}

bool ServerTime::IsValid() {
  // Asked before `Held`, whose new fetch makes the old time look fresh.
  const bool fresh = instance_ && !instance_->IsExpired();
  return Held().seconds != 0 && fresh;
}

std::int64_t ServerTime::LastSavedTs() { return instance_ ? instance_->lastSavedTs_ : 0; }

// The absolute value makes a device clock that was set far back count as expired too. Before the
// first fetch `lastFetch_` is 0, which also counts as expired.
bool ServerTime::IsExpired() const { return std::abs(NetworkTime::NowTS() - lastFetch_) >= TIME_VALID; }

bool ServerTime::MayFetch() const { return !fetching_ && App::HasInternet(); }

bool ServerTime::FetchAfterReturnBG() const {
  return MayFetch() && std::abs(NetworkTime::NowTS() - lastFetch_) >= FETCH_RETURN_BG;
}

Routine ServerTime::FetchServerTime() {
  fetching_ = true;
  // Stamped before the request, so that after a failed one the readers do not ask again until
  // `TIME_VALID` has passed.
  lastFetch_ = NetworkTime::NowTS();
  const std::optional<ServerTimestamp> reply = co_await ServerTimeFetcher::Request(Seconds(TIMEOUT));
  if (reply) serverTime_ = *reply;
  if (reply && reply->IsValid()) {
    // Taken again after the wait, so the validity period runs from the reply. The uptime must be
    // read at the same point, since `CurrentServerTime` counts on from it.
    lastFetch_ = NetworkTime::NowTS();
    lastSavedTs_ = UptimeSeconds();
    Log::Info("**server time****{}***local time *****{}", serverTime_.seconds, lastFetch_);
    InitializeLocalTime();
  }
  // Cleared before the event, so a handler may start the next fetch.
  fetching_ = false;
  OnFetch.Raise();
}

void ServerTime::InitializeLocalTime() {
  // The reference is fixed once. While the deviation is 300 seconds or more, `localTime_` stays 0
  // and the next valid reply tries again.
  if (localTime_ != 0) return;
  const std::int64_t deviation = std::abs(serverTime_.seconds - NetworkTime::NowTS());
  if (deviation >= kMaxDeviation) {
    Log::Info("--- Local time is NOT valid, deviation from server time: {}", deviation);
    return;
  }
  localTime_ = NetworkTime::NowTS();
  // `SubtractTimes` reads `localTime_`, so that must be set first.
  deviationReference_ = SubtractTimes();
  Log::Info("--- Local time is valid, deviation from server time: {}", deviation);
}

// Stays constant while clock and uptime advance together: 10000 - 100 and, a minute later, 10060 -
// 160 both give 9900.
std::int64_t ServerTime::SubtractTimes() const { return localTime_ - UptimeSeconds(); }

bool ServerTime::IsValidLocalTime() {
  if (Platform::Current().IsDevelopmentBuild()) return true;
  if (!instance_ || instance_->localTime_ == 0) return false;
  if (NetworkTime::NowTS() < instance_->localTime_) {
    Log::Info("--- Local time is valid: false, local time has been delayed");
    return false;
  }
  instance_->localTime_ = NetworkTime::NowTS();
  // The reference is not renewed here, so small shifts of the clock add up instead of each passing
  // under the limit.
  const std::int64_t drift = std::abs(instance_->SubtractTimes() - instance_->deviationReference_);
  Log::Info(Format("--- Local time is valid: {0}, deviation from reference: {1}", drift < kMaxDrift, drift));
  return drift < kMaxDrift;
}

}  // namespace tidemates
