/*
 * Moves the content by changing its anchored position, within limits that Range works out afresh
 * from the current layout. A drag sets the position as its events come in, while the wheel only
 * adds to wheel_travel_. LateUpdate then spends that travel through Coast, along with the velocity
 * and the spring back from an overscroll. During a drag it measures the velocity instead, so that
 * the content coasts on after the lift.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/ui/canvas.h"

namespace tidemates {

REGISTER_COMPONENT(ScrollView);

namespace {

constexpr Axis kAxes[] = {Axis::Horizontal, Axis::Vertical};

// Rates are in e-folds a second, speeds in layout units a second.
constexpr float kFriction = 2.2f;
constexpr float kOverscrollFriction = 28;
constexpr float kSpringRate = 14;
constexpr float kWheelRate = 20;
constexpr float kVelocitySmoothingRate = 30;
constexpr float kRestingSpeed = 8;
// A list that moves faster than this is stopped by a press, which then taps nothing.
constexpr float kCatchingSpeed = 250;
constexpr float kUnitsPerNotch = 110;
constexpr float kCloseEnough = 0.25f;
constexpr float kLongestStep = 0.05f;

// The share that is left after this time. Shares multiply, so two half steps come to the same as
// one whole step, whatever the frame rate.
float Decay(float rate, float seconds) { return std::exp(-rate * seconds); }

// Gives way less and less, and never by the whole viewport.
float RubberBand(float pull, float viewport) {
  // In a viewport of 400, a pull of 100 shows as about 48 and a pull of 400 as about 142.
  constexpr float kGive = 0.55f;
  return viewport > 0 ? std::copysign(viewport * (1 - 1 / (std::abs(pull) * kGive / viewport + 1)), pull) : 0;
}

float Clamp(float position, const Rect& range, Axis axis) {
  return std::clamp(position, Along(range.min, axis), Along(range.max, axis));
}

}  // namespace

void ScrollView::Describe(Schema<ScrollView>& schema) {
  schema.Field("content", &ScrollView::content_).Required();
  schema.Field("horizontal", &ScrollView::horizontal_);
  schema.Field("vertical", &ScrollView::vertical_);
  schema.Field("movement", &ScrollView::movement_);
  schema.Field("inertia", &ScrollView::inertia_);
  schema.Field("onValueChanged", &ScrollView::onValueChanged, &BoundEvent<Vec2>::bindings);
}

// For example, a viewport from -200 to 200 holds content 1000 high, with its pivot at the top
// (local rect from -1000 to 0) and its anchor at 200. The highest position is -200 + 1000 - 200 =
// 600 and the lowest 600 - (1000 - 400) = 0. Content that fits has no excess, so both ends are
// equal.
Rect ScrollView::Range() const {
  const Rect view = Viewport()->LocalRect();
  const Vec2 scale = glm::abs(content_->Scale());
  // Content smaller than the viewport rests where its pivot puts it.
  const Vec2 slack = glm::max(view.Size() - content_->Size() * scale, 0.0f);
  const Vec2 low_end = content_->LocalRect().min * scale - slack * content_->Pivot();
  const Vec2 anchor = content_->LocalPosition() - content_->AnchoredPosition();
  const Vec2 highest = view.min - low_end - anchor;
  return {highest - glm::max(content_->Size() * scale - view.Size(), 0.0f), highest};
}

Vec2 ScrollView::NormalizedPosition() const {
  const Rect range = Range();
  Vec2 normalized;
  for (const Axis axis : kAxes) {
    const float length = Along(range.Size(), axis);
    // With nothing to scroll there is no length to divide by, so the left or top end is reported.
    const float resting = axis == Axis::Horizontal ? 0 : 1;
    Along(normalized, axis) = length > 0 ? Along(range.max - content_->AnchoredPosition(), axis) / length : resting;
  }
  return normalized;
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
  for (const Axis axis : kAxes) {
    if (Scrolls(axis)) SetNormalizedPosition(axis, Along(position, axis));
  }
}

// With a range from 0 to 600, 0.25 gives 600 - 150 = 450. Values outside 0 to 1 are not clamped
// here; they make an overscroll, which Coast then takes back.
void ScrollView::SetNormalizedPosition(Axis axis, float position) {
  if (!std::isfinite(position)) return;
  UpdateLayout(Object());
  const Rect range = Range();
  Vec2 anchored = content_->AnchoredPosition();
  Along(anchored, axis) = Along(range.max - range.Size() * position, axis);
  content_->SetAnchoredPosition(anchored);
  StopMovement();
}

void ScrollView::ScrollTo(const Ref<SceneObject>& item) {
  UpdateLayout(Object());
  // How far the item's centre is from the viewport's, in the viewport's units. Moving the content
  // by as much centres the item.
  const Vec2 shift = Viewport()->LocalRect().Center() - Viewport()->ToLocal(item->WorldRect().Center());
  const Rect range = Range();
  Vec2 position = content_->AnchoredPosition();
  for (const Axis axis : kAxes) {
    if (Scrolls(axis)) Along(position, axis) = Clamp(Along(position + shift, axis), range, axis);
  }
  content_->SetAnchoredPosition(position);
  StopMovement();
}

bool ScrollView::OnPressBegan(const PointerEvent&) {
  // Read before StopMovement clears it. Travel left over from the wheel does not count as speed.
  const bool was_moving = glm::length(velocity_) > kCatchingSpeed;
  StopMovement();
  return was_moving;
}

bool ScrollView::TakesDrag(Vec2 direction) const {
  // Only the stronger direction counts, and a tie is vertical. A vertical list thus leaves a
  // sideways drag to its ancestors.
  return Scrolls(std::abs(direction.x) > std::abs(direction.y) ? Axis::Horizontal : Axis::Vertical);
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
  dragging_ = true;
  drag_position_ = content_->AnchoredPosition();
}

void ScrollView::OnDrag(const PointerEvent& event) {
  // A view disabled in mid-drag has dropped the drag, and ignores the rest of it if enabled again.
  if (!dragging_) return;
  const SceneObject& viewport = *Viewport();
  // The difference of two converted points turns the delta from screen pixels into the viewport's
  // units.
  drag_position_ += ScreenToLocal(viewport, event.position) - ScreenToLocal(viewport, event.position - event.delta);

  const Rect range = Range();
  Vec2 position = content_->AnchoredPosition();
  for (const Axis axis : kAxes) {
    if (!Scrolls(axis)) continue;
    float& wanted = Along(drag_position_, axis);
    const float inside = Clamp(wanted, range, axis);
    // Writing the limit back into drag_position_ makes the content follow at once when the finger
    // turns round. Elastic movement keeps the full pull, so the content returns along the same
    // curve.
    if (movement_ == ScrollMovement::Clamped) wanted = inside;
    Along(position, axis) = inside + RubberBand(wanted - inside, Along(viewport.Size(), axis));
  }
  content_->SetAnchoredPosition(position);
}

void ScrollView::OnEndDrag(const PointerEvent& event) {
  dragging_ = false;
  if (!inertia_ || event.cancelled) StopMovement();
}

bool ScrollView::OnWheel(Vec2 notches) {
  // A mouse has one wheel, so a row takes it too, unless it lies in a page that does.
  const Ref<SceneObject> parent = Object()->Parent();
  const bool in_another = parent && parent->GetComponentInParent<ScrollView>();
  if (!vertical_ && !in_another && notches.x == 0) notches.x = -notches.y;

  const Vec2 travel = -notches * kUnitsPerNotch * Vec2(horizontal_, vertical_);
  // Axes that do not scroll were multiplied by zero, so a turn along them goes to the ancestors. A
  // turn along a scrolling axis is kept even at the end of the range.
  if (travel == Vec2()) return false;
  velocity_ = {};
  wheel_travel_ += travel;
  return true;
}

void ScrollView::Coast(Axis axis, const Rect& range, float seconds, Vec2& position) {
  float& place = Along(position, axis);
  float& speed = Along(velocity_, axis);

  if (float& travel = Along(wheel_travel_, axis); travel != 0) {
    // At 60 frames a second, about 28% of the remaining travel is covered in a frame: 31 of a
    // notch's 110 units in the first.
    const float step = std::abs(travel) < kCloseEnough ? travel : travel * (1 - Decay(kWheelRate, seconds));
    place = Clamp(place + step, range, axis);
    // The whole step is taken off even if the end cut it short, so no travel piles up there.
    travel -= step;
  }

  place += speed * seconds;
  const float inside = Clamp(place, range, axis);
  const float overscroll = place - inside;
  speed *= Decay(overscroll == 0 ? kFriction : kOverscrollFriction, seconds);
  if (std::abs(speed) < kRestingSpeed) speed = 0;
  if (overscroll == 0) return;

  if (movement_ == ScrollMovement::Clamped) speed = 0;
  const bool springs = movement_ == ScrollMovement::Elastic && std::abs(overscroll) > kCloseEnough;
  // In a step of 0.05 seconds an overscroll of 40 shrinks to about 20. Within kCloseEnough it
  // snaps to the end, which a decay alone would not reach.
  place = springs ? inside + overscroll * Decay(kSpringRate, seconds) : inside;
}

void ScrollView::LateUpdate() {
  // Items added in this frame count, or a position set along with them would be pulled back into the old range.
  UpdateLayout(Object());
  const Rect range = Range();
  const auto seconds = static_cast<float>(Time::RealDelta().count());
  Vec2 position = content_->AnchoredPosition();

  if (!dragging_) {
    for (const Axis axis : kAxes) {
      // The step is capped so that a long frame does not throw the content far in one go.
      if (Scrolls(axis)) Coast(axis, range, std::min(seconds, kLongestStep), position);
    }
    content_->SetAnchoredPosition(position);
  } else if (seconds > 0) {
    // The decay is the weight of the old velocity, about 0.61 at 60 frames a second. A finger that
    // rests before lifting therefore lets the speed die away.
    velocity_ = glm::mix((position - last_position_) / seconds, velocity_, Decay(kVelocitySmoothingRate, seconds));
  }

  // The range is worked out from the position, and so wavers with its rounding.
  const bool resized = !last_range_ || glm::length(range.Size() - last_range_->Size()) > kCloseEnough;
  if (!resized && position == last_position_) return;
  // Stored before the event is raised, so that a move made by a subscriber is noticed in the next
  // frame.
  last_position_ = position;
  last_range_ = range;
  onValueChanged.Raise(NormalizedPosition());
}

void ScrollView::OnDisabled() {
  // Disabled components are passed over when pointer events are handed out, so OnEndDrag would not
  // come to clear this.
  dragging_ = false;
  StopMovement();
}

}  // namespace tidemates
