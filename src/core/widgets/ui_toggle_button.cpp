/*
 * Keeps two flags, on and interactable, and animates the bar, handle and label to match them. The
 * setters store a flag and then call `RefreshUI`, which reads both flags again, so the look
 * follows from the state alone. Presses travel the other way, from the button out through an
 * event.
 */
#include "core/widgets/ui_toggle_button.h"

#include "engine/anim/tween.h"
#include "engine/ui/button.h"

namespace tidemates {

REGISTER_COMPONENT(UIToggleButton);

void UIToggleButton::Describe(Schema<UIToggleButton>& schema) {
  schema.Field("button", &UIToggleButton::button_).Required();
  schema.Field("barImage", &UIToggleButton::barImage_).Required();
  schema.Field("handleImage", &UIToggleButton::handleImage_).Required();
  schema.Field("handleLabel", &UIToggleButton::handleLabel_);
  schema.Field("handleRect", &UIToggleButton::handleRect_).Required();
  schema.Field("interactable", &UIToggleButton::interactable_);
  schema.Field("isOn", &UIToggleButton::isOn_);
  // The extra member pointer reaches inside the `Tints` struct, so each colour is a field of its
  // own under its own name.
  schema.Field("disabledTint", &UIToggleButton::bar_tints_, &Tints::disabled);
  schema.Field("offTint", &UIToggleButton::bar_tints_, &Tints::off);
  schema.Field("onTint", &UIToggleButton::bar_tints_, &Tints::on);
  schema.Field("handleDisabledTint", &UIToggleButton::handle_tints_, &Tints::disabled);
  schema.Field("handleOffTint", &UIToggleButton::handle_tints_, &Tints::off);
  schema.Field("handleOnTint", &UIToggleButton::handle_tints_, &Tints::on);
  schema.Field("toggleDuration", &UIToggleButton::toggleDuration_);
  schema.Field("offDisplacement", &UIToggleButton::offDisplacement_);
  schema.Field("onDisplacement", &UIToggleButton::onDisplacement_);
  schema.Field("toggleEase", &UIToggleButton::toggleEase_);
  schema.Field("Pressed", &UIToggleButton::Pressed, &BoundEvent<>::bindings);
  schema.Field("ToggledBlocked", &UIToggleButton::ToggledBlocked, &BoundEvent<>::bindings);
  schema.Method("On", &UIToggleButton::On);
  schema.Method("Off", &UIToggleButton::Off);
  schema.Method("Toggle", &UIToggleButton::Toggle);
  schema.Method("Enable", &UIToggleButton::Enable);
  schema.Method("Disable", &UIToggleButton::Disable);
  schema.Method("Nudge", &UIToggleButton::Nudge);
}

void UIToggleButton::OnEnabled() {
  button_->onClick.Subscribe(this, &UIToggleButton::OnPressed);
  // Brings the look into line with the flags as they stand when the object is enabled.
  RefreshUI();
}

void UIToggleButton::OnDisabled() {
  if (button_) button_->onClick.Unsubscribe(this);
}

void UIToggleButton::SetIsOn(bool on) {
  isOn_ = on;
  RefreshUI();
}

void UIToggleButton::SetInteractable(bool interactable) {
  interactable_ = interactable;
  RefreshUI();
}

// The choice yields a reference to one of the two members, so the event that listeners subscribed
// to is the one raised, not a copy.
void UIToggleButton::OnPressed() { (interactable_ ? Pressed : ToggledBlocked).Raise(); }

void UIToggleButton::RefreshUI() {
  // Each target's running tween is stopped first, or quick toggles would leave two tweens pulling
  // the same target to different ends.
  KillTweens(barImage_);
  // The disabled tint outranks the on and off tints, while the handle's place below still follows
  // `isOn_`. A disabled switch therefore still shows which way it is set.
  ColorTo(barImage_, Pick(bar_tints_), toggleDuration_);
  KillTweens(handleImage_);
  ColorTo(handleImage_, Pick(handle_tints_), toggleDuration_).WithEase(Ease::OutExpo);
  KillTweens(handleRect_);
  MoveXTo(handleRect_, isOn_ ? onDisplacement_ : offDisplacement_, toggleDuration_).WithEase(toggleEase_);
  // The label is optional and shows only in the off state.
  if (handleLabel_) FadeTo(handleLabel_, isOn_ ? 0.0f : 1.0f, 0.02s);
}

// Fits a switch that is off, since the handle ends at `offDisplacement_`, and `isOn_` is not
// touched. With displacements of -40 and 40 it goes a quarter of the way, to -20, and bounces back
// to -40. Each leg takes `toggleDuration_`, so the default 0.2s makes 0.4s in all.
void UIToggleButton::Nudge() {
  KillTweens(handleRect_);
  Sequence(handleRect_)
      .Append(MoveXTo(handleRect_, std::lerp(offDisplacement_, onDisplacement_, 0.25f), toggleDuration_)
                  .WithEase(Ease::OutExpo))
      .Append(MoveXTo(handleRect_, offDisplacement_, toggleDuration_).WithEase(Ease::OutBounce));
}

}  // namespace tidemates
