/*
 * Finds which graphics lie under a point or on the screen, using the draw order computed for the
 * current screen size. Entries run from back to front, so a hit test searches them backwards and
 * stops at the first match. HitTester keeps one such order for many queries, while the free
 * functions build a new one per call.
 */
#include "engine/ui/hit_test.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/ui/renderer.h"

namespace tidemates {
namespace {

// A picture's alpha does not count for the finger, only the mask's box.
bool Passes(const MaskShape& mask, Vec2 point) {
  // Measures from the centre of the corner's arc. With half_size 50 and radius 10, the point (50,
  // 50) gives (10, 10), whose length of 14.1 exceeds 10, so it lies outside.
  const Vec2 beyond_corner = glm::abs(mask.from_target.Point(point)) - mask.half_size + mask.radius;
  return (glm::length(glm::max(beyond_corner, 0.0f)) <= mask.radius) != mask.inverted;
}

bool IsHit(const DrawOrder::Entry& entry, Vec2 point) {
  // Invertible is tested before Inverse is used, which rules out graphics scaled to nothing. The
  // touch rectangle is compared in local units, the clip and its masks in screen pixels.
  return entry.takes_touches && entry.graphic->RaycastTarget() && entry.to_target.Invertible() &&
         entry.graphic->TouchRect().Contains(entry.to_target.Inverse().Point(point)) &&
         entry.clip->bounds.Contains(point) &&
         std::ranges::all_of(entry.clip->masks, [&](const MaskShape& mask) { return Passes(mask, point); });
}

}  // namespace

Ref<SceneObject> HitTest(Vec2 point) { return HitTester().At(point); }

HitTester::HitTester() : order_(DrawOrder::OfScreen(Renderer::ScreenSize())) {}

Ref<SceneObject> HitTester::At(Vec2 point) const {
  const auto hit = std::find_if(order_.Entries().rbegin(), order_.Entries().rend(),
                                [&](const DrawOrder::Entry& entry) { return IsHit(entry, point); });
  return hit == order_.Entries().rend() ? nullptr : hit->graphic->Object();
}

std::vector<ScreenGraphic> GraphicsOnScreen() {
  const DrawOrder order = DrawOrder::OfScreen(Renderer::ScreenSize());
  std::vector<ScreenGraphic> graphics;
  for (const DrawOrder::Entry& entry : order.Entries()) {
    const Rect rect = Intersection(entry.to_target.Bounds(entry.graphic->ObjectRef().LocalRect()), entry.clip->bounds);
    if (HasArea(rect)) graphics.push_back({entry.graphic, rect, entry.alpha});
  }
  return graphics;
}

}  // namespace tidemates
