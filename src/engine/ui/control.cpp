/*
 * Shows a press as a tint on the control's graphic and a squeeze of its object's scale. Pointer
 * events and the interactable switch lead to `SetPressed`, which refreshes the tint and starts a
 * routine that eases the scale to its goal. Disabling ends the press and the squeeze at once.
 */
#include "engine/ui/control.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace tidemates {
namespace {

// In layout units: a wide card gives no more than a button does.
constexpr float kDeepestSqueeze = 16;
// In e-folds a second.
constexpr float kSqueezeRate = 35;

}  // namespace

void Control::Describe(Schema<Control>& schema) {
  schema.Field("interactable", &Control::interactable_);
  schema.Field("targetGraphic", &Control::targetGraphic_);
  schema.Field("pressedTint", &Control::pressedTint_);
  schema.Field("disabledTint", &Control::disabledTint_);
  schema.Field("pressScale", &Control::pressScale_);
  schema.Method("SetInteractable", &Control::SetInteractable);
}

void Control::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable) SetPressed(false);
  RefreshTint();
}

bool Control::IsInteractable() const {
  return interactable_ && ActiveAndEnabled() && CanvasGroup::AllowsInteraction(ObjectRef());
}

Ref<Graphic> Control::TargetGraphic() const { return targetGraphic_ ? targetGraphic_ : GetComponent<Graphic>(); }

void Control::OnDisabled() {
  pressed_ = false;
  // With the routine stopped halfway, the scale must be put back by hand.
  squeezing_.Stop();
  SetSqueeze(1);
  RefreshTint();
}

void Control::OnPointerDown(const PointerEvent&) { SetPressed(IsInteractable()); }

void Control::OnPointerUp(const PointerEvent&) { SetPressed(false); }

void Control::SetPressed(bool pressed) {
  if (std::exchange(pressed_, pressed) == pressed) return;
  RefreshTint();
  // A running routine reads `pressed_` anew each frame, so a release midway just turns it round.
  if (!squeezing_.Running()) squeezing_ = StartRoutine(CR_Squeeze());
}

void Control::RefreshTint() {
  const Ref<Graphic> graphic = TargetGraphic();
  // Looks at the control's own switch alone: one barred by a `CanvasGroup` does not get the
  // disabled tint.
  if (graphic) graphic->SetTint(!interactable_ ? disabledTint_ : pressed_ ? pressedTint_ : Color::White());
}

Routine Control::CR_Squeeze() {
  while (true) {
    const float goal = pressed_ ? PressedScale() : 1;
    // Exponential decay keeps the pace independent of the frame rate; at 60 frames a second about
    // 0.56 of the gap is left after each.
    const float left = (squeeze_ - goal) * std::exp(-kSqueezeRate * static_cast<float>(Time::RealDelta().count()));
    const bool arrived = std::abs(left) < 0.002f;
    SetSqueeze(arrived ? goal : goal + left);
    if (arrived) co_return;
    co_await NextFrame();
  }
}

float Control::PressedScale() const {
  const SceneObject& object = ObjectRef();
  // A backdrop that shrank would show what lies behind its edges.
  const bool backdrop = object.AnchorMin() == Vec2(0) && object.AnchorMax() == Vec2(1);
  if (backdrop) return 1;
  // With a `pressScale` of 0.95, a control 100 units wide shrinks by 5. One 800 wide gets 1 - 16 /
  // 800 = 0.98 and loses 16 units, not 40.
  return std::max(pressScale_, 1 - kDeepestSqueeze / std::max({object.Size().x, object.Size().y, 1.0f}));
}

void Control::SetSqueeze(float squeeze) {
  if (squeeze == squeeze_) return;
  SceneObject& object = ObjectRef();
  // A scale other than the one last set here came from elsewhere and becomes the new resting
  // scale.
  if (object.Scale() != resting_scale_ * squeeze_) resting_scale_ = object.Scale();
  squeeze_ = squeeze;
  object.SetScale(resting_scale_ * squeeze_);
}

}  // namespace tidemates
