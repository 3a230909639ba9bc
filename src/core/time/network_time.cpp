/*
 * Reads the device clock as Unix time, converts between timestamps, time points and local calendar
 * time, and measures the distance to a given moment. The simpler calls build on the fuller ones,
 * so the clamping in `ToMilliseconds` covers both the conversions and the countdowns. A countdown
 * can run against `ServerTime` instead of this clock.
 */
#include "core/time/network_time.h"

#include <algorithm>

#include "core/app/app.h"
#include "core/time/server_time.h"
#include "engine/base/format.h"

namespace tidemates::NetworkTime {
namespace {

using std::chrono::days;
using std::chrono::milliseconds;

// Timestamps also come from remote records; beyond this, some 30 million years, their milliseconds would overflow.
constexpr std::int64_t kFarthestTimestamp = 1'000'000'000'000'000;

// The correction of the device clock.
std::int64_t server_ms = 0;
std::int64_t delta_ms = 0;

// The largest result is 10^18, while 64 bits hold about 9.2 * 10^18, so `SecondsTo` can still
// subtract the current time from it.
std::int64_t ToMilliseconds(std::int64_t ts) { return std::clamp(ts, -kFarthestTimestamp, kFarthestTimestamp) * 1000; }

std::string CountdownText(milliseconds remaining, bool include_hours, bool short_string_to_day) {
  const auto whole_days = remaining / 24h;
  // Days are cut, not rounded: 47 hours left read as 1 day, in the singular.
  if (short_string_to_day && whole_days >= 1) {
    return Format("+{0} {1}", whole_days, App::T(whole_days == 1 ? "daySingular" : "dayPlural"));
  }
  const auto hours = remaining / 1h;
  const auto minutes = remaining % 1h / 1min;
  const auto seconds = remaining % 1min / 1s;
  if (include_hours) return Format("{0:00}:{1:00}:{2:00}", hours, minutes, seconds);
  // The hour count is one above the whole hours left, so 1 h 30 min reads "2 H.".
  return hours <= 0 ? Format("{0:00}:{1:00}", minutes, seconds) : Format("{0} H.", hours + 1);
}

}  // namespace

void Reset() {
  server_ms = 0;
  delta_ms = 0;
}

std::int64_t LocalTimeMS(TimePoint date_time) { return EpochMilliseconds(date_time); }
std::int64_t getElapsedMS() { return LocalTimeMS(DeviceClock().Now()) - delta_ms - server_ms; }
std::int64_t NowMS() { return server_ms + getElapsedMS(); }
std::int64_t NowTS() { return NowMS() / 1000; }
TimePoint NowDateTime() { return TimestampToDateTime(NowTS()); }
TimePoint TimestampToDateTime(std::int64_t ts) { return Epoch + milliseconds(ToMilliseconds(ts)); }
TimePoint ToLocalTime(TimePoint utc) { return utc + DeviceClock().UtcOffset(utc); }

std::string TimestampToString(std::int64_t ts, bool local) {
  const TimePoint time = TimestampToDateTime(ts);
  return FormatValue(local ? ToLocalTime(time) : time, "yyyy/MM/dd HH:mm:ss");
}

std::int64_t Tomorrow() {
  // The floor must work on local time to find the local day. At UTC+2, 23:30 UTC on the 4th is
  // 01:30 on the 5th, so the result is the start of the 6th, 22:00 UTC on the 5th. Converting back
  // looks up the offset at that midnight, which may differ from today's.
  const auto midnight = std::chrono::floor<days>(ToLocalTime(DeviceClock().Now())) + days(1);
  return EpochTimestamp::FromDateTime(std::chrono::local_seconds(midnight.time_since_epoch())).EpochTime();
}

std::int64_t SecondsElapsed(std::int64_t past_time_in_seconds) { return -SecondsTo(past_time_in_seconds); }

std::int64_t SecondsTo(std::int64_t future_time_in_seconds) {
  return SecondsTo(future_time_in_seconds, nullptr, false, false, false);
}

std::int64_t SecondsTo(std::int64_t future_time_in_seconds, std::string* text, bool include_hours,
                       bool short_string_to_day, bool server_time) {
  const milliseconds remaining(ToMilliseconds(future_time_in_seconds) - (server_time ? ServerTime::NowMS() : NowMS()));
  if (text != nullptr) *text = CountdownText(remaining, include_hours, short_string_to_day);
  // Truncates towards zero: 1500 ms left give 1, and 500 ms past give 0.
  return remaining / 1s;
}

}  // namespace tidemates::NetworkTime
