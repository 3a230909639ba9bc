#include "core/time/epoch_timestamp.h"

#include "core/time/network_time.h"

namespace tidemates {

EpochTimestamp EpochTimestamp::FromDateTime(std::chrono::local_seconds local) {
  // The offset is asked for twice, since summer time may begin or end between the two readings.
  const TimePoint as_utc(local.time_since_epoch());
  const TimePoint estimate = as_utc - DeviceClock().UtcOffset(as_utc);
  return FromDateTime(as_utc - DeviceClock().UtcOffset(estimate));
}

TimePoint EpochTimestamp::ToDateTime() const { return NetworkTime::TimestampToDateTime(epochTime_); }

}  // namespace tidemates
