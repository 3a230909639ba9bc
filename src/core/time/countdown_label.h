// Durations as short texts.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tidemates {

class Label;

namespace DateTimeExtensions {

// "2d 3h", "1h 5m" or "0m": the parts that are not zero.
std::string FormatDateTime(Seconds duration);
// The time since `date_time`.
std::string FormatDateTime(TimePoint date_time);

}  // namespace DateTimeExtensions

// Shows the two largest units of the time that its owner sets.
class CountdownLabel : public Component {
 public:
  static void Describe(Schema<CountdownLabel>& schema);

  int Days() const { return days_; }
  int Hours() const { return hours_; }
  int Minutes() const { return minutes_; }
  int Seconds() const { return seconds_; }
  void SetDays(int days) { days_ = days; }
  void SetHours(int hours) { hours_ = hours; }
  void SetMinutes(int minutes) { minutes_ = minutes; }
  void SetSeconds(int seconds) { seconds_ = seconds; }

  // "2d 5h", "3h 0m" or "0m 42s".
  std::string FormatDateTime() const;

 private:
  void OnCreated() override;
  void Update() override;

  // By default the first label at or below the object.
  Ref<Label> label_;
  int days_ = 0;
  int hours_ = 0;
  int minutes_ = 0;
  int seconds_ = 0;
};

}  // namespace tidemates
