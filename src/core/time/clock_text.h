// A length of time as a timer shows it.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>

namespace tidemates {

// "26:05:09": the hours do not wrap at a day. `seconds` is not negative.
inline std::string ClockText(std::int64_t seconds) {
  return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace tidemates
