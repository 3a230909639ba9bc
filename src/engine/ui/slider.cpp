/*
 * Keeps a value within its limits and shows it by moving the anchors of the fill and the handle.
 * Changes made by code, by a press or by a drag all pass through SetValueWithoutNotify, which
 * limits the value and redraws; SetValue adds the event when the result differs.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"

namespace tidemates {

REGISTER_COMPONENT(Slider);

namespace {

void AnchorAlong(SceneObject& object, Axis axis, float from, float to) {
  Vec2 min = object.AnchorMin();
  Vec2 max = object.AnchorMax();
  Along(min, axis) = from;
  Along(max, axis) = to;
  object.SetAnchors(min, max);
}

}  // namespace

void Slider::Describe(Schema<Slider>& schema) {
  schema.Base<Control>();
  schema.Field("value", &Slider::value_);
  schema.Field("minValue", &Slider::minValue_);
  schema.Field("maxValue", &Slider::maxValue_);
  schema.Field("wholeNumbers", &Slider::wholeNumbers_);
  schema.Field("axis", &Slider::axis_);
  schema.Field("fill", &Slider::fill_);
  schema.Field("handle", &Slider::handle_);
  schema.Field("onValueChanged", &Slider::onValueChanged, &BoundEvent<float>::bindings);
}

void Slider::SetValue(float value) {
  const float before = value_;
  SetValueWithoutNotify(value);
  if (value_ != before) onValueChanged.Raise(value_);
}

void Slider::SetValueWithoutNotify(float value) {
  if (std::isnan(value)) value = minValue_;
  // Rounding comes before the limits, so with whole numbers and a maximum of 2.5, 2.6 becomes 3
  // and then 2.5. If the limits are crossed, the minimum wins.
  value_ = std::max(minValue_, std::min(wholeNumbers_ ? std::round(value) : value, maxValue_));
  ShowValue();
}

float Slider::NormalizedValue() const {
  return maxValue_ > minValue_ ? (value_ - minValue_) / (maxValue_ - minValue_) : 0;
}

void Slider::SetMinValue(float value) {
  minValue_ = value;
  // Even an unchanged value now stands at another share of the range, and setting it again redraws
  // it.
  SetValue(value_);
}

void Slider::SetMaxValue(float value) {
  maxValue_ = value;
  SetValue(value_);
}

void Slider::OnFieldsChanged() {
  Control::OnFieldsChanged();
  SetValueWithoutNotify(value_);
}

void Slider::OnPointerDown(const PointerEvent& event) {
  Control::OnPointerDown(event);
  // A press counts as a drag to that point, so a tap on the track moves the handle there.
  OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
  if (!handle_ || !IsInteractable()) return;
  const SceneObject& track = *handle_->Parent();
  const float length = Along(track.Size(), axis_);
  if (length <= 0) return;
  const float travelled = Along(ScreenToLocal(track, event.position) - track.LocalRect().min, axis_);
  // At 50 along a track of 200, limits of 0 and 10 give 2.5. A finger beyond the track gives a
  // value outside the limits, which SetValue brings back.
  SetValue(std::lerp(minValue_, maxValue_, travelled / length));
}

void Slider::ShowValue() {
  const float part = NormalizedValue();
  if (fill_) AnchorAlong(*fill_, axis_, 0, part);
  if (handle_) AnchorAlong(*handle_, axis_, part, part);
}

}  // namespace tidemates
