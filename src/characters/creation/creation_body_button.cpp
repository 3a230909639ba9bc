/*
 * Tints its image to show whether the chosen body type is its own; the screen tells each of its
 * buttons about every choice, so the old one loses the colour as the new one gains it.
 */
#include "characters/creation/creation_body_button.h"

#include "engine/ui/image.h"

namespace tidemates {

REGISTER_COMPONENT(CreationBodyButton);

void CreationBodyButton::Describe(Schema<CreationBodyButton>& schema) {
  schema.Field("bodyTypeID", &CreationBodyButton::bodyTypeID_);
  schema.Field("selectedColor", &CreationBodyButton::selectedColor_);
  schema.Field("unselectedColor", &CreationBodyButton::unselectedColor_);
  schema.Field("image", &CreationBodyButton::image_).Required();
}

void CreationBodyButton::DoSelectBodyID(int body_id) {
  const bool selected = body_id == bodyTypeID_;
  if (selected) Log::Info("Selected BodyID:{}", body_id);
  image_->SetColor(selected ? selectedColor_ : unselectedColor_);
}

}  // namespace tidemates
