/*
 * Turns a frame's events into key and pointer state that can be queried until the next frame.
 * BeginFrame clears the old presses and releases before it applies the new events in order. The
 * state is shared by the whole process and has no lock.
 */
#include "engine/platform/input.h"

#include <map>

#include "engine/platform/platform.h"

namespace tidemates::Input {
namespace {

struct Switch {
  void Set(bool now_down) {
    // Only a change leaves a mark. Down and up within one frame end with `down` false but
    // `pressed` and `released` both true, which is why Held looks at `pressed` too.
    if (now_down == down) return;
    down = now_down;
    (down ? pressed : released) = true;
  }
  void BeginFrame() { pressed = released = false; }
  bool Held() const { return down || pressed; }

  bool down = false;
  bool pressed = false;
  bool released = false;
};

std::map<Key, Switch> keys;
Switch pointer;
bool keys_are_typing = false;
glm::vec2 pointer_position{};
std::vector<PlatformEvent> frame_events;

void Apply(const PlatformEvent& event) {
  using enum PlatformEvent::Type;
  switch (event.type) {
    case PointerDown:
    case PointerUp:
      pointer.Set(event.type == PointerDown);
      [[fallthrough]];
    case PointerMove:
      pointer_position = event.position;
      break;
    case KeyDown:
      // Typing blocks presses but not releases, so a key held before the focus came can still go
      // up.
      if (!keys_are_typing && !event.repeat) keys[event.key].Set(true);
      break;
    case KeyUp:
      keys[event.key].Set(false);
      break;
    case Paused:
      // Otherwise a key or finger lifted during the pause could stay held.
      pointer.Set(false);
      for (auto& [key, state] : keys) state.Set(false);
      break;
    default:
      break;
  }
}

}  // namespace

bool KeyHeld(Key key) { return keys[key].Held(); }
bool KeyPressed(Key key) { return keys[key].pressed; }
bool KeyReleased(Key key) { return keys[key].released; }
// Clears `down` as well, so the later KeyUp reports no release.
void ConsumeKey(Key key) { keys[key] = {}; }

bool PointerHeld() { return pointer.Held(); }
bool PointerPressed() { return pointer.pressed; }
bool PointerReleased() { return pointer.released; }
glm::vec2 PointerPosition() { return pointer_position; }

void SetTyping(bool typing) {
  keys_are_typing = typing;
  Platform::Current().SetTextInput(typing);
}

std::span<const PlatformEvent> Events() { return frame_events; }

void BeginFrame(std::vector<PlatformEvent> events) {
  pointer.BeginFrame();
  for (auto& [key, state] : keys) state.BeginFrame();
  frame_events = std::move(events);
  for (const PlatformEvent& event : frame_events) Apply(event);
}

}  // namespace tidemates::Input
