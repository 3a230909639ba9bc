// The device's clocks, replaceable so that a test can run on a virtual one.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace tidemates {

using namespace std::chrono_literals;

using Seconds = std::chrono::duration<double>;
using TimePoint = std::chrono::sys_time<std::chrono::milliseconds>;

class Clock {
 public:
  virtual ~Clock() = default;

  // The calendar time, which the player can set.
  virtual TimePoint Now() const = 0;
  // Never goes back, and counts through a suspend.
  virtual Seconds Uptime() const = 0;
  // Local time minus UTC at `time`.
  virtual std::chrono::seconds UtcOffset(TimePoint time) const = 0;
};

// Moves only when told to. Its local time is UTC.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(TimePoint start) : start_(start) {}

  void Advance(Seconds time) { elapsed_ += time; }

  TimePoint Now() const override { return start_ + std::chrono::round<std::chrono::milliseconds>(elapsed_); }
  Seconds Uptime() const override { return elapsed_; }
  std::chrono::seconds UtcOffset(TimePoint) const override { return 0s; }

 private:
  TimePoint start_;
  Seconds elapsed_{};
};

// The system's clock until another is set.
const Clock& DeviceClock();
void SetDeviceClock(std::shared_ptr<const Clock> clock);

inline std::int64_t EpochMilliseconds(TimePoint time) { return time.time_since_epoch().count(); }
inline std::int64_t EpochSeconds(TimePoint time) {
  return std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
}

}  // namespace tidemates
