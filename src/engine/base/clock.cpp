/*
 * Answers time queries from the operating system through one process-wide pointer, which
 * `SetDeviceClock` swaps for every later `DeviceClock` call.
 */
#include "engine/base/clock.h"

#include <ctime>

namespace tidemates {
namespace {

class SystemClock final : public Clock {
 public:
  TimePoint Now() const override {
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
  }

  Seconds Uptime() const override {
    timespec time{};
    clock_gettime(CLOCK_BOOTTIME, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
  }

  std::chrono::seconds UtcOffset(TimePoint time) const override {
    const std::time_t seconds = EpochSeconds(time);
    std::tm local{};
    return std::chrono::seconds(localtime_r(&seconds, &local) != nullptr ? local.tm_gmtoff : 0);
  }
};

std::shared_ptr<const Clock>& Current() {
  // Never freed, so code that runs during static destruction can still ask the time.
  static auto& clock = *new std::shared_ptr<const Clock>(std::make_shared<SystemClock>());
  return clock;
}

}  // namespace

// Don't keep the reference across `SetDeviceClock`, which may destroy the clock behind it.
const Clock& DeviceClock() { return *Current(); }

void SetDeviceClock(std::shared_ptr<const Clock> clock) { Current() = std::move(clock); }

}  // namespace tidemates
