// A point in time in whole Unix seconds. In JSON it is {"epoch": seconds}.
#pragma once

#include <compare>
#include <cstdint>

#include "engine/base/clock.h"
#include "engine/base/schema.h"

namespace tidemates {

class EpochTimestamp {
 public:
  static void Describe(Schema<EpochTimestamp>& schema) { schema.Field("epoch", &EpochTimestamp::epochTime_); }

  // On the device's clock.
  static std::int64_t GetCurrentEpochTime() { return EpochSeconds(DeviceClock().Now()); }
  static EpochTimestamp Now() { return {}; }
  static EpochTimestamp FromDateTime(TimePoint utc) { return EpochTimestamp(EpochSeconds(utc)); }
  static EpochTimestamp FromDateTime(std::chrono::local_seconds local);
  // Both bounds are excluded.
  static bool IsInRange(EpochTimestamp value, EpochTimestamp min, EpochTimestamp max) {
    return min < value && value < max;
  }

  // The current time.
  EpochTimestamp() = default;
  explicit EpochTimestamp(std::int64_t epoch_time) : epochTime_(epoch_time) {}

  std::int64_t EpochTime() const { return epochTime_; }
  void SetEpochTime(std::int64_t epoch_time) { epochTime_ = epoch_time; }
  std::int64_t ToEpochTime() const { return epochTime_; }
  TimePoint ToDateTime() const;

  auto operator<=>(const EpochTimestamp&) const = default;
  // In seconds.
  std::int64_t operator-(EpochTimestamp other) const { return epochTime_ - other.epochTime_; }
  std::int64_t operator+(EpochTimestamp other) const { return epochTime_ + other.epochTime_; }

 private:
  std::int64_t epochTime_ = GetCurrentEpochTime();
};

}  // namespace tidemates
