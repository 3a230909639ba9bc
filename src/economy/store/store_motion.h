// What the store's tiles and the offers share on screen.
#pragma once

#include <cstdint>

#include "engine/anim/ease.h"
#include "engine/scene/component.h"

namespace tidemates {

class Label;

// Brings a tile in from the right.
void SlideIn(const Ref<SceneObject>& root, Seconds delay, Ease ease = Ease::OutCubic);

// Shows the time left until `end`, in epoch seconds on the device's clock, and finishes when none is.
Routine CountDownTo(Ref<Label> label, std::int64_t end);

}  // namespace tidemates
