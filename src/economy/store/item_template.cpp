/*
 * Shows a reward by switching between pictures placed in the template, with one spare image for
 * kinds that have none there.
 */
#include "economy/store/item_template.h"

#include "core/util/util.h"
#include "economy/items/store_icon.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(ItemTemplate);

void ItemTemplate::ItemImage::Describe(Schema<ItemImage>& schema) {
  schema.Field("type", &ItemImage::type);
  schema.Field("image", &ItemImage::image);
}

void ItemTemplate::Describe(Schema<ItemTemplate>& schema) {
  schema.Field("quantityTx", &ItemTemplate::quantityTx_).Required();
  schema.Field("itemsImages", &ItemTemplate::itemsImages_);
  schema.Field("otherImage", &ItemTemplate::otherImage_);
}

void ItemTemplate::Setup(GameItemType type, int quantity) {
  bool listed = false;
  // Goes through the whole list even after a match, so that a template set up again for another
  // kind hides its earlier picture.
  for (const ItemImage& entry : itemsImages_) {
    SetActive(entry.image, entry.type == type);
    listed = listed || entry.type == type;
  }
  if (otherImage_) {
    if (!listed) otherImage_->SetSprite(ItemPicture(type));
    SetActive(otherImage_, !listed);
  }
  quantityTx_->SetText(Core::Util::NumberToString(quantity));
}

}  // namespace tidemates
