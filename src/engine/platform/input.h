// The state of the finger and the keys during the current frame. Positions are in pixels from the bottom-left corner.
#pragma once

#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "engine/platform/platform_event.h"

namespace tidemates::Input {

// A press that ends within one frame still counts as held for that frame.
bool KeyHeld(Key key);
// True for the one frame in which the key went down.
bool KeyPressed(Key key);
bool KeyReleased(Key key);
// Hides the current press from everyone who asks later.
void ConsumeKey(Key key);

bool PointerHeld();
bool PointerPressed();
bool PointerReleased();
glm::vec2 PointerPosition();

// While a text field has the focus, keys are its alone: they reach `Events` but do not count as held or pressed.
void SetTyping(bool typing);

// Everything that arrived for this frame, in order.
std::span<const PlatformEvent> Events();

// Called by the main loop at the start of each frame.
void BeginFrame(std::vector<PlatformEvent> events);

}  // namespace tidemates::Input
