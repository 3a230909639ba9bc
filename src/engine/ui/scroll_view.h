// Lets the finger and the wheel move `content` inside a viewport, with inertia and a springy overscroll.
//
// The viewport is the content's parent; give it a mask. The view needs a graphic that takes taps, if only a clear one,
// to be dragged between its items.
#pragma once

#include "engine/ui/bound_event.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer.h"

namespace tidemates {

enum class ScrollMovement { Elastic, Clamped };
ENUM_NAMES(ScrollMovement, Elastic, Clamped)

class ScrollView : public Component, public DragHandler, public WheelHandler, public PressObserver {
 public:
  static void Describe(Schema<ScrollView>& schema);

  Ref<SceneObject> Content() const { return content_; }
  Ref<SceneObject> Viewport() const { return content_->Parent(); }

  bool Scrolls(Axis axis) const { return axis == Axis::Horizontal ? horizontal_ : vertical_; }
  void SetScrolls(Axis axis, bool scrolls) { (axis == Axis::Horizontal ? horizontal_ : vertical_) = scrolls; }

  // 0 shows the content's left or bottom end and 1 its right or top end; an overscroll lies beyond them. Setting it
  // lays the content out first and stops the motion.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  void SetNormalizedPosition(Axis axis, float position);
  // Centres a descendant of the content as nearly as the ends allow.
  void ScrollTo(const Ref<SceneObject>& item);

  // In the viewport's units a second.
  Vec2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = wheel_travel_ = {}; }
  bool IsDragging() const { return dragging_; }

  // Raised with the normalised position, once in a frame in which the content moved or changed size.
  BoundEvent<Vec2> onValueChanged;

 protected:
  void LateUpdate() override;
  void OnDisabled() override;

 private:
  bool OnPressBegan(const PointerEvent& event) override;
  bool TakesDrag(Vec2 direction) const override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  bool OnWheel(Vec2 notches) override;

  // The anchored positions at which the content covers the viewport.
  Rect Range() const;
  void Coast(Axis axis, const Rect& range, float seconds, Vec2& position);

  Ref<SceneObject> content_;
  bool horizontal_ = false;
  bool vertical_ = true;
  ScrollMovement movement_ = ScrollMovement::Elastic;
  bool inertia_ = true;

  bool dragging_ = false;
  // Where the finger would have the content if it had no ends.
  Vec2 drag_position_;
  Vec2 velocity_;
  // What the wheel has asked for and the content has yet to move.
  Vec2 wheel_travel_;
  std::optional<Rect> last_range_;
  Vec2 last_position_;
};

}  // namespace tidemates
