/*
 * Swings an arrow about a rest position along one axis. Show, reParent and the first FixedUpdate
 * place it through RestUnder, which sets parent, position and rest point together; each fixed step
 * then computes the position from that rest point.
 */
#include "core/widgets/selection_arrow.h"

#include "core/widgets/modal_layer.h"

namespace tidemates {

REGISTER_COMPONENT(SelectionArrow);

void SelectionArrow::Describe(Schema<SelectionArrow>& schema) {
  schema.Field("yScale", &SelectionArrow::yScale_);
  schema.Field("xScale", &SelectionArrow::xScale_);
  schema.Field("timeScale", &SelectionArrow::timeScale_);
  schema.Field("newParent", &SelectionArrow::newParent_);
  schema.Field("movement", &SelectionArrow::movement_);
  schema.Method("Hide", &SelectionArrow::Hide);
  schema.Method("TopFocusCanvas", &SelectionArrow::TopFocusCanvas);
}

void SelectionArrow::FixedUpdate() {
  const auto step = static_cast<float>(Time::kFixedStep.count() * 50);
  // A fixed step of 0.02 s counts as 1, and at a time scale of 2 as 0.5. At 0.5 or below the plain
  // step is used, which also avoids dividing by zero when time is stopped.
  t_ += Time::Scale() > 0.5f ? step / Time::Scale() : step;
  // Runs once. Show sets the flag itself, so this cannot move the arrow away from the parent given
  // there.
  if (!std::exchange(isInitialized_, true)) {
    RestUnder(newParent_ ? newParent_ : Object()->Parent(), Object()->LocalPosition());
  }
  const float swing = std::sin(t_ * timeScale_);
  if (movement_ == AxisMovement::Vertical) Object()->SetLocalPosition(p_ + Vec2(0, yScale_ * swing));
  if (movement_ == AxisMovement::Horizontal) Object()->SetLocalPosition(p_ + Vec2(xScale_ * swing * 1.5f, 0));
}

void SelectionArrow::RestUnder(const Ref<SceneObject>& parent, Vec2 position) {
  if (Object()->Parent() != parent) Object()->SetParent(parent);
  Object()->SetLocalPosition(position);
  // Without this the next fixed step would pull the arrow back to its old place.
  p_ = position;
}

void SelectionArrow::reParent(const Ref<SceneObject>& new_parent, AxisMovement movement, float fixed_x, float fixed_y) {
  Vec2 position = fixed_x != 0 || fixed_y != 0 ? Vec2(fixed_x, fixed_y) : Object()->LocalPosition();
  if (movement == AxisMovement::Horizontal) {
    // A fixed_x of 0 means the left edge, half the grandparent's width from its centre: 600 wide
    // gives -300. So new_parent must itself have a parent.
    position = {fixed_x != 0 ? fixed_x : -new_parent->Parent()->Size().x / 2, fixed_y};
    Object()->SetRotation(90);
    movement_ = movement;
  }
  RestUnder(new_parent, position);
}

void SelectionArrow::Show(const Ref<SceneObject>& new_parent, AxisMovement movement, float fixed_x, float fixed_y) {
  if (movement == AxisMovement::Horizontal) movement_ = movement;
  // Both coordinates must be non-zero to count here; (50, 0) keeps the present rest point.
  RestUnder(new_parent, fixed_x != 0 && fixed_y != 0 ? Vec2(fixed_x, fixed_y) : p_);
  isInitialized_ = true;
  Object()->SetActive(true);
}

void SelectionArrow::TopFocusCanvas() { RaiseToModalLayer(Object(), 5000); }

}  // namespace tidemates
