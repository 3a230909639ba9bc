// How the finger reaches components: one implements any of these interfaces beside `Component`.
//
// An event goes to the frontmost graphic under the finger, or else to its nearest ancestor with an enabled component
// that handles it. Every such component of that one object hears it.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Positions are in screen pixels from the bottom-left corner.
struct PointerEvent {
  Vec2 position;
  Vec2 pressPosition;
  // Since the last event.
  Vec2 delta;
  // The graphic's object under the finger when it went down, or under the wheel.
  Ref<SceneObject> target;
  // Something has taken this press as a drag.
  bool dragging = false;
  // The press ended without the finger being lifted.
  bool cancelled = false;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  // False lets presses through to the ancestors.
  virtual bool TakesPresses() const { return true; }
  virtual void OnPointerDown(const PointerEvent& event) = 0;
};

// Heard by the object that was pressed, wherever the finger is by then. It is also heard, with `cancelled` set, when
// another object takes the press over as a drag or the game is paused.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& event) = 0;
};

// The finger went down and came up on the same object, and no drag began.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& event) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  // Refusing a drag that sets off in `direction` leaves it to the ancestors: a row lets its page scroll.
  virtual bool TakesDrag(Vec2 /*direction*/) const { return true; }
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent& event) = 0;
  virtual void OnEndDrag(const PointerEvent&) {}
};

class WheelHandler {
 public:
  virtual ~WheelHandler() = default;
  // False leaves the turn to the ancestors.
  virtual bool OnWheel(Vec2 notches) = 0;
};

// Hears of every press on its object or below it, whoever handles it, and before they do.
class PressObserver {
 public:
  virtual ~PressObserver() = default;
  // True keeps the press from being anything but a drag, as when it stops a moving list.
  virtual bool OnPressBegan(const PointerEvent& event) = 0;
  virtual void OnPressEnded(const PointerEvent&) {}
};

// Turns the pointer events of its object into events that others subscribe to.
class PointerEventReceiver final : public Component,
                                   public PointerDownHandler,
                                   public PointerUpHandler,
                                   public PointerClickHandler {
 public:
  Event<const PointerEvent&> onPointerDown;
  Event<const PointerEvent&> onPointerUp;
  Event<const PointerEvent&> onPointerClick;

 private:
  void OnPointerDown(const PointerEvent& event) override { onPointerDown.Raise(event); }
  void OnPointerUp(const PointerEvent& event) override { onPointerUp.Raise(event); }
  void OnPointerClick(const PointerEvent& event) override { onPointerClick.Raise(event); }
};

// The object that a press on `hit` goes to: the nearest with a down, up or click handler. Empty when there is none.
Ref<SceneObject> PressReceiver(const Ref<SceneObject>& hit);

}  // namespace tidemates
