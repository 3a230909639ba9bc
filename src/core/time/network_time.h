// The device's clock as Unix time, and the countdown texts that timers show. Timestamps are whole seconds.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/clock.h"

namespace tidemates::NetworkTime {

inline constexpr TimePoint Epoch{};

// Clears the correction of the device clock.
void Reset();

std::int64_t LocalTimeMS(TimePoint date_time);
std::int64_t getElapsedMS();
std::int64_t NowMS();
std::int64_t NowTS();
TimePoint NowDateTime();
TimePoint TimestampToDateTime(std::int64_t ts);
// Shifted so that its calendar fields read as the device's local time.
TimePoint ToLocalTime(TimePoint utc);
// "2026/12/26 13:05:09".
std::string TimestampToString(std::int64_t ts, bool local);
// The next local midnight.
std::int64_t Tomorrow();

std::int64_t SecondsElapsed(std::int64_t past_time_in_seconds);
// Negative once the time has passed.
std::int64_t SecondsTo(std::int64_t future_time_in_seconds);
// Also writes the countdown to `text` when it is given: "+2 days" with `short_string_to_day`, else "26:05:09" with
// `include_hours`, else "59:59" or, from an hour on, "2 H.".
std::int64_t SecondsTo(std::int64_t future_time_in_seconds, std::string* text, bool include_hours,
                       bool short_string_to_day, bool server_time);

}  // namespace tidemates::NetworkTime
