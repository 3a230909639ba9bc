/*
 * Turns durations into short texts, and on every update rewrites a label from four numbers that
 * are set from outside.
 */
#include "core/time/countdown_label.h"

#include "engine/base/strings.h"
#include "engine/ui/label.h"

namespace tidemates {

std::string DateTimeExtensions::FormatDateTime(Seconds duration) {
  // Truncates to whole minutes, so 59 seconds read "0m".
  const auto whole = std::chrono::duration_cast<std::chrono::minutes>(duration);
  const auto days = whole / 24h;
  const auto hours = whole % 24h / 1h;
  const auto minutes = whole % 1h / 1min;
  std::string text;
  if (days > 0) text += fmt::format("{}d ", days);
  if (hours > 0) text += fmt::format("{}h ", hours);
  if (minutes > 0 || (days == 0 && hours == 0)) text += fmt::format("{}m", minutes);
  // Exactly two days give "2d " with no minutes after it, and the trim removes the space.
  return Trim(text);
}

std::string DateTimeExtensions::FormatDateTime(TimePoint date_time) {
  return FormatDateTime(Seconds(DeviceClock().Now() - date_time));
}

REGISTER_COMPONENT(CountdownLabel);

void CountdownLabel::Describe(Schema<CountdownLabel>& schema) {
  schema.Field("label", &CountdownLabel::label_);
  schema.Field("days", &CountdownLabel::days_);
  schema.Field("hours", &CountdownLabel::hours_);
  schema.Field("minutes", &CountdownLabel::minutes_);
  schema.Field("seconds", &CountdownLabel::seconds_);
}

std::string CountdownLabel::FormatDateTime() const {
  // The numbers are shown as set, with no carrying between units: 90 minutes and 0 hours read "90m
  // 0s".
  if (days_ > 0) return fmt::format("{}d {}h", days_, hours_);
  if (hours_ > 0) return fmt::format("{}h {}m", hours_, minutes_);
  return fmt::format("{}m {}s", minutes_, seconds_);
}

void CountdownLabel::OnCreated() {
  // A label that is already set is kept. The search also finds inactive ones.
  if (!label_) label_ = GetComponentInChildren<Label>(Inactive::Include);
}

void CountdownLabel::Update() { label_->SetText(FormatDateTime()); }

}  // namespace tidemates
