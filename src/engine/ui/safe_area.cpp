/*
 * Turns the platform's insets into anchors, as fractions of the screen: with 100 of 2000 pixels
 * hidden at the top, the upper anchor is 0.95.
 */
#include "engine/ui/safe_area.h"

#include "engine/platform/platform.h"

namespace tidemates {

REGISTER_COMPONENT(SafeArea);

Vec2 ScreenSize() { return Platform::Current().ScreenSize(); }

Rect ScreenSafeArea() {
  const ScreenInsets insets = Platform::Current().SafeInsets();
  return {Vec2(insets.left, insets.bottom), ScreenSize() - Vec2(insets.right, insets.top)};
}

void SafeArea::Describe(Schema<SafeArea>& schema) {
  schema.Field("top", &SafeArea::top_);
  schema.Field("bottom", &SafeArea::bottom_);
}

void SafeArea::Apply() {
  const Rect area = ScreenSafeArea();
  Vec2 min = area.min / ScreenSize();
  Vec2 max = area.max / ScreenSize();
  if (!bottom_) min.y = 0;
  if (!top_) max.y = 1;

  SceneObject& object = ObjectRef();
  if (object.AnchorMin() == min && object.AnchorMax() == max) return;
  // Anchors that met in a point come with offsets that do not suit a stretched object, so those
  // are cleared; an object already stretched keeps its margins.
  const bool stretched = object.AnchorMin() != object.AnchorMax();
  object.SetAnchors(min, max);
  if (!stretched) object.SetOffsets({}, {});
}

}  // namespace tidemates
