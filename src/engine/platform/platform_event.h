// What a platform reports about the player and the window. Positions are in pixels from the bottom-left corner.
#pragma once

#include <glm/vec2.hpp>
#include <string>

namespace tidemates {

// The keys that the game and its text fields know. Back is the device's back key: Escape on a keyboard.
enum class Key { Back, Space, Enter, Backspace, Delete, Left, Right, Home, End, Paste };

struct PlatformEvent {
  enum class Type {
    PointerDown,
    PointerMove,
    PointerUp,
    Wheel,
    KeyDown,
    KeyUp,
    Text,
    Paused,
    Resumed,
    FocusGained,
    FocusLost,
    Exposed,  // The window's picture was lost or its size changed.
    Quit,
  };

  Type type;
  glm::vec2 position{};  // Pointer and wheel events.
  glm::vec2 wheel{};     // Notches; positive is up and to the right.
  Key key{};
  bool repeat = false;  // A KeyDown made by holding the key.
  std::string text{};   // UTF-8.
};

}  // namespace tidemates
