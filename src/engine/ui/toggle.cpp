/*
 * Keeps a toggle's state, the objects that show it and its group in agreement. Taps and setters go
 * through Set, which shows the new state, turns the rest of the group off and raises the event
 * last.
 */
#include "engine/ui/toggle.h"

namespace tidemates {

REGISTER_COMPONENT(ToggleGroup);
REGISTER_COMPONENT(Toggle);

void ToggleGroup::Describe(Schema<ToggleGroup>& schema) {
  schema.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff_);
}

void Toggle::Describe(Schema<Toggle>& schema) {
  schema.Base<Control>();
  schema.Field("isOn", &Toggle::isOn_);
  schema.Field("group", &Toggle::group_);
  schema.Field("whenOn", &Toggle::whenOn_);
  schema.Field("whenOff", &Toggle::whenOff_);
  schema.Field("onValueChanged", &Toggle::onValueChanged, &BoundEvent<bool>::bindings);
  schema.Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetGroup(const Ref<ToggleGroup>& group) {
  // Sweeps out members that are gone along with this one.
  if (group_) std::erase_if(group_->members_, [this](const Ref<Toggle>& other) { return !other || other == this; });
  group_ = group;
  if (group_) group_->members_.emplace_back(this);
  // A toggle that joins while on wins over the others, with no events.
  if (isOn_) TurnOthersOff(false);
}

void Toggle::OnFieldsChanged() {
  Control::OnFieldsChanged();
  ShowState();
}

void Toggle::OnCreated() {
  SetGroup(group_);
  ShowState();
}

void Toggle::OnPointerClick(const PointerEvent&) {
  const bool must_stay_on = isOn_ && group_ && !group_->allowSwitchOff_;
  if (IsInteractable() && !must_stay_on) SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
  // The state changes before others are told, so a call back with the same value ends here.
  if (std::exchange(isOn_, on) == on) return;
  ShowState();
  if (on) TurnOthersOff(notify);
  if (notify) onValueChanged.Raise(on);
}

void Toggle::TurnOthersOff(bool notify) {
  if (!group_) return;
  // Goes through a copy, since a listener may change the group's members.
  for (const Ref<Toggle>& other : std::vector(group_->members_)) {
    if (other && other != this) other->Set(false, notify);
  }
}

void Toggle::ShowState() {
  SetActive(whenOn_, isOn_);
  SetActive(whenOff_, !isOn_);
}

}  // namespace tidemates
