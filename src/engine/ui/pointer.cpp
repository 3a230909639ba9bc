/*
 * Turns the frame's platform events into calls on handler components in the scene. Once a frame,
 * in the input phase, DispatchInput passes them to the one current press, to the wheel's receivers
 * or to the focused text field. A press picks the objects to be pressed and clicked when it
 * starts, and looks for one to drag once the finger has moved away. Handlers are collected before
 * they are called and checked again just before the call, since an earlier one may have changed
 * the scene.
 */
#include "engine/ui/pointer.h"

#include <glm/geometric.hpp>
#include <optional>

#include "engine/platform/input.h"
#include "engine/scene/frame.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text_field.h"

namespace tidemates {

REGISTER_COMPONENT(PointerEventReceiver);

namespace {

// How far the finger may slip, as a share of the screen's width, before a press becomes a drag.
constexpr float kDragThreshold = 0.018f;

template <class Handler>
std::vector<Ref<Handler>> HandlersOn(const Ref<SceneObject>& object) {
  std::vector<Ref<Handler>> handlers;
  if (!object) return handlers;
  for (const auto& component : object->OwnedComponents()) {
    auto* handler = component->ActiveAndEnabled() ? dynamic_cast<Handler*>(component.get()) : nullptr;
    if (handler) handlers.emplace_back(handler, component.get());
  }
  return handlers;
}

template <class Handler>
void Tell(const std::vector<Ref<Handler>>& handlers, void (Handler::*method)(const PointerEvent&),
          const PointerEvent& event) {
  for (const Ref<Handler>& handler : handlers) {
    if (handler) Guarded("a pointer handler", [&] { (handler.Get()->*method)(event); });
  }
}

template <class Accepts>
Ref<SceneObject> Nearest(Ref<SceneObject> object, Accepts accepts) {
  while (object && !accepts(object)) object = object->Parent();
  return object;
}

Ref<SceneObject> ClickReceiver(const Ref<SceneObject>& hit) {
  return Nearest(hit, [](const auto& object) { return !HandlersOn<PointerClickHandler>(object).empty(); });
}

Ref<SceneObject> DragReceiver(const Ref<SceneObject>& hit, Vec2 direction) {
  return Nearest(hit, [&](const auto& object) {
    return std::ranges::any_of(HandlersOn<DragHandler>(object), [&](auto& drag) { return drag->TakesDrag(direction); });
  });
}

// One press, from the finger going down to its coming up.
class Press {
 public:
  explicit Press(Vec2 position) : event_{.position = position, .pressPosition = position, .target = HitTest(position)} {
    TextField::UnfocusUnlessAt(event_.target);
    // An observer that takes the press leaves pressed_ and clickable_ empty, so nothing hears a
    // down or a click, but a drag can still begin.
    if (TellObservers()) return;
    pressed_ = PressReceiver(event_.target);
    clickable_ = ClickReceiver(event_.target);
    Tell(HandlersOn<PointerDownHandler>(pressed_), &PointerDownHandler::OnPointerDown, event_);
  }

  void MoveTo(Vec2 position) {
    if (position == event_.position) return;
    event_.delta = position - event_.position;
    event_.position = position;
    // The move that begins a drag is also its first OnDrag, and carries only that move's delta,
    // not the whole way from the press.
    if (!event_.dragging) TryToBeginDrag();
    Tell(HandlersOn<DragHandler>(dragged_), &DragHandler::OnDrag, event_);
  }

  void End(bool lifted) {
    event_.delta = {};
    event_.cancelled = !lifted;
    // Worked out before the handlers hear of the end, as they may change what lies under the
    // finger. The receivers are compared, not the graphics hit, so the finger may go down on a
    // button's label and come up on its background.
    const bool clicked = lifted && clickable_ && clickable_ == ClickReceiver(HitTest(event_.position));
    Tell(HandlersOn<PointerUpHandler>(pressed_), &PointerUpHandler::OnPointerUp, event_);
    if (clicked) Tell(HandlersOn<PointerClickHandler>(clickable_), &PointerClickHandler::OnPointerClick, event_);
    Tell(HandlersOn<DragHandler>(dragged_), &DragHandler::OnEndDrag, event_);
    Tell(observers_, &PressObserver::OnPressEnded, event_);
  }

 private:
  bool TellObservers() {
    bool taken = false;
    for (Ref<SceneObject> object = event_.target; object; object = object->Parent()) {
      for (Ref<PressObserver>& observer : HandlersOn<PressObserver>(object)) observers_.push_back(std::move(observer));
    }
    // Using |= on the result, and not ||, lets the remaining observers hear of the press after one
    // has taken it.
    for (const Ref<PressObserver>& observer : observers_) {
      if (observer) Guarded("a pointer handler", [&] { taken |= observer->OnPressBegan(event_); });
    }
    return taken;
  }

  void TryToBeginDrag() {
    const Vec2 travel = event_.position - event_.pressPosition;
    // On a screen 1000 pixels wide this is about 18 pixels, measured straight from the press
    // position. If nothing takes the drag, later moves try again with the direction travelled by
    // then.
    if (glm::length(travel) < kDragThreshold * ScreenSize().x) return;
    dragged_ = DragReceiver(event_.target, travel);
    if (!dragged_) return;

    event_.dragging = true;
    clickable_ = nullptr;
    // An object that is both pressed and dragged gets no cancellation. Any other is told here that
    // its press is over, and does not hear the real lift.
    if (pressed_ != dragged_) {
      PointerEvent cancellation = event_;
      cancellation.cancelled = true;
      Tell(HandlersOn<PointerUpHandler>(pressed_), &PointerUpHandler::OnPointerUp, cancellation);
      // What is being dragged hears when the finger is lifted, whichever of its children was pressed.
      pressed_ = dragged_;
    }
    Tell(HandlersOn<DragHandler>(dragged_), &DragHandler::OnBeginDrag, event_);
  }

  PointerEvent event_;
  Ref<SceneObject> pressed_;
  Ref<SceneObject> clickable_;
  Ref<SceneObject> dragged_;
  std::vector<Ref<PressObserver>> observers_;
};

std::optional<Press> press;

void EndPress(bool lifted) {
  // The press is moved out before its handlers run, so a second call from within them finds
  // nothing to end.
  if (std::optional<Press> ending = std::exchange(press, std::nullopt)) ending->End(lifted);
}

// The search itself delivers the turn. It climbs from the graphic that was hit and stops at the
// first handler that returns true, so handlers after that one hear nothing.
void TurnWheel(const PlatformEvent& event) {
  Nearest(HitTest(event.position), [&](const auto& object) {
    return std::ranges::any_of(HandlersOn<WheelHandler>(object),
                               [&](auto& handler) { return handler && handler->OnWheel(event.wheel); });
  });
}

void DispatchInput() {
  using enum PlatformEvent::Type;
  for (const PlatformEvent& event : Input::Events()) {
    if (event.type == PointerDown) {
      EndPress(false);
      press.emplace(event.position);
    } else if (event.type == PointerMove || event.type == PointerUp) {
      // A lift moves the press first, so a last jump past the threshold can still become a drag
      // instead of a click.
      if (press) press->MoveTo(event.position);
      if (event.type == PointerUp) EndPress(true);
    } else if (event.type == Wheel) {
      TurnWheel(event);
    } else if (const Ref<TextField> field = TextField::Focused()) {
      field->HandleKeyboard(event);
    }
  }
  // Catches a press whose up event never came, and ends it as cancelled.
  if (!Input::PointerHeld()) EndPress(false);
}

const FrameHook kInputHook(FramePhase::Input, &DispatchInput);

}  // namespace

Ref<SceneObject> PressReceiver(const Ref<SceneObject>& hit) {
  return Nearest(hit, [](const auto& object) {
    return std::ranges::any_of(HandlersOn<PointerDownHandler>(object),
                               [](auto& down) { return down->TakesPresses(); }) ||
           !HandlersOn<PointerUpHandler>(object).empty() || !HandlersOn<PointerClickHandler>(object).empty();
  });
}

}  // namespace tidemates
