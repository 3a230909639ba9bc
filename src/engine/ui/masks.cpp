/*
 * Narrows a clip in two ways: by its upright `bounds`, and by shapes in `masks` for what such a
 * box cannot express, such as turned rectangles, round corners and pictures.
 */
#include "engine/ui/masks.h"

#include <algorithm>

#include "engine/ui/image.h"

namespace tidemates {
namespace {

MaskShape& AddShape(Clip& clip, const Affine& to_target, const Rect& rect, float radius) {
  // A full list gives up its first shape; what that mask took off `bounds` stays off.
  if (std::ssize(clip.masks) == Clip::kMaxMasks) clip.masks.erase(clip.masks.begin());
  MaskShape& shape = clip.masks.emplace_back();
  // Takes target pixels back to local units counted from the rectangle's centre, to match
  // `half_size`.
  shape.from_target = (to_target * Affine::From(rect.Center(), 0, Vec2(1))).Inverse();
  shape.half_size = glm::max(rect.Size() / 2.0f, 1e-3f);
  // At most half the shorter side: 30 on a 100 by 40 rectangle becomes 20.
  shape.radius = std::min({radius, shape.half_size.x, shape.half_size.y});
  return shape;
}

}  // namespace

REGISTER_COMPONENT(RectMask);
REGISTER_COMPONENT(Mask);

void RectMask::Describe(Schema<RectMask>& schema) { schema.Field("padding", &RectMask::padding_); }

void RectMask::Narrow(Clip& clip, const Affine& to_target) const {
  const Rect& whole = ObjectRef().LocalRect();
  const Rect rect{whole.min + Vec2(padding_.left, padding_.bottom), whole.max - Vec2(padding_.right, padding_.top)};
  // Padding larger than the object would turn the rectangle inside out.
  clip.bounds = Intersection(clip.bounds, HasArea(rect) ? to_target.Bounds(rect) : Rect{});
  // The bounds of a turned rectangle are larger than it is, so its true outline is added as a
  // shape.
  const bool turned = to_target.x.y != 0 || to_target.y.x != 0;
  if (turned) AddShape(clip, to_target, rect, 0);
}

void Mask::Describe(Schema<Mask>& schema) {
  schema.Field("radius", &Mask::radius_);
  schema.Field("showGraphic", &Mask::show_graphic_);
  schema.Field("inverted", &Mask::inverted_);
}

void Mask::Narrow(Clip& clip, const Affine& to_target) const {
  const Ref<Image> image = GetComponent<Image>();
  const auto [rect, uv] = image ? image->Frame() : std::pair(ObjectRef().LocalRect(), UvRect{});
  MaskShape& shape = AddShape(clip, to_target, rect, std::max(radius_, image ? image->Radius() : 0));
  shape.inverted = inverted_;
  shape.texture = image ? image->GetSprite().GetTexture() : nullptr;
  shape.uv = uv;
  // What an inverted mask keeps lies outside its rectangle, so the bounds must stay.
  if (inverted_) return;
  // The spare pixel holds the smoothed edge.
  const Rect bounds = to_target.Bounds(rect);
  clip.bounds = Intersection(clip.bounds, {bounds.min - 1.0f, bounds.max + 1.0f});
}

}  // namespace tidemates
