// What lies where on the screen. Points are in pixels from the bottom left corner.
#pragma once

#include <vector>

#include "engine/ui/draw_order.h"
#include "engine/ui/graphic.h"

namespace tidemates {

// The object of the frontmost graphic that takes touches at `point`; empty when there is none.
Ref<SceneObject> HitTest(Vec2 point);

// The same for many points, at the cost of one. Nothing in the scene may change while it lives.
class HitTester {
 public:
  HitTester();
  Ref<SceneObject> At(Vec2 point) const;

 private:
  DrawOrder order_;
};

struct ScreenGraphic {
  Ref<Graphic> graphic;
  // The part of its rectangle that the screen's edges and the masks leave.
  Rect rect;
  // Of the groups above it; its own colour is not counted.
  float alpha = 1;
};

// The graphics of which some part lies on the screen, from back to front.
std::vector<ScreenGraphic> GraphicsOnScreen();

}  // namespace tidemates
