// The backend's clock, which the player cannot set. The core object holds the one component.
#pragma once

#include <cstdint>

#include "core/time/epoch_timestamp.h"
#include "core/time/server_time_fetcher.h"
#include "engine/scene/component.h"

namespace tidemates {

// Every reading falls back to the device clock while no server time is held, and starts a new fetch when the last one
// has expired.
class ServerTime : public Component {
 public:
  // Seconds.
  static constexpr int TIMEOUT = 10;
  static constexpr int TIME_VALID = 1200;
  static constexpr int FETCH_RETURN_BG = 50;

  // After every attempt, failed ones too: test `IsValid` again.
  static inline Event<> OnFetch;

  // The time of the last fetch: these stand still between fetches.
  static std::int64_t Now();
  static std::int64_t NowMS();
  // `Now` while it is valid, else the device's time.
  static EpochTimestamp NowEpoch();
  // Epoch seconds, advancing with the uptime.
  static std::int64_t CurrentServerTime();

  static bool IsValid();
  // Whether the device clock agreed with the server's and has not been moved since.
  static bool IsValidLocalTime();
  // Whole seconds of uptime at the last successful fetch.
  static std::int64_t LastSavedTs();

  bool IsExpired() const;
  bool FetchAfterReturnBG() const;
  Routine FetchServerTime();

 private:
  void OnCreated() override;
  void OnDestroyed() override;
  void OnApplicationPause(bool paused) override;

  static ServerTimestamp Held();
  bool MayFetch() const;
  void InitializeLocalTime();
  std::int64_t SubtractTimes() const;

  static inline Ref<ServerTime> instance_;

  ServerTimestamp serverTime_;
  std::int64_t lastFetch_ = 0;    // device epoch seconds
  std::int64_t lastSavedTs_ = 0;  // uptime
  // The device clock at its last accepted reading; 0 until it has agreed with the server.
  std::int64_t localTime_ = 0;
  std::int64_t deviationReference_ = 0;
  bool fetching_ = false;
};

}  // namespace tidemates
