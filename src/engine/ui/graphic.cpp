/*
 * Publishes a graphic's fields and computes the rectangle in which it takes touches.
 */
#include "engine/ui/graphic.h"

namespace tidemates {

void Graphic::Describe(Schema<Graphic>& schema) {
  schema.Field("color", &Graphic::color_);
  // Addresses the alpha inside color_, so "color" and "alpha" write the same value.
  schema.Field("alpha", &Graphic::color_, &Color::a);
  schema.Field("material", &Graphic::material_);
  schema.Field("raycastTarget", &Graphic::raycast_target_);
  schema.Field("touchMargin", &Graphic::touch_margin_);
}

Rect Graphic::TouchRect() const {
  const Rect& rect = ObjectRef().LocalRect();
  return {rect.min - touch_margin_, rect.max + touch_margin_};
}

}  // namespace tidemates
