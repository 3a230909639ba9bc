// Lifting one object out of its screen, above the popups.
#pragma once

#include "engine/ui/canvas.h"

namespace tidemates {

// Uses the object's canvas, or adds one. Whatever a canvas draws can be touched, so it needs nothing else for taps.
inline void RaiseToModalLayer(const Ref<SceneObject>& object, int order) {
  const auto canvas = object->GetOrAddComponent<Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingLayer(SortingLayer::Modal);
  canvas->SetSortingOrder(order);
}

}  // namespace tidemates
