/*
 * Shows one pack item as a text and an icon, and keeps a copy of the item for whoever asks through
 * `refData`.
 */
#include "economy/store/shop_item_ui_pack_item.h"

#include "economy/offers/popup_special_offer.h"
#include "economy/store/icons_resources.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(ShopItemUI_PackItem);

void ShopItemUI_PackItem::Describe(Schema<ShopItemUI_PackItem>& schema) {
  schema.Field("icon", &ShopItemUI_PackItem::icon_).Required();
  schema.Field("quantity", &ShopItemUI_PackItem::quantity_).Required();
}

// The quantity of `lives_infinite` is in minutes, and the division drops the remainder: 59 gives
// "59m", 60 and 90 both give "1h", and 120 gives "2h". Other types are plain counts.
std::string ShopItemUI_PackItem::QuantityText(const GameItem& item) {
  if (item.type() != GameItemType::lives_infinite) return fmt::format("x{}", item.quantity);
  return item.quantity < 60 ? fmt::format("{}m", item.quantity) : fmt::format("{}h", item.quantity / 60);
}

void ShopItemUI_PackItem::Setup(const GameItem& item, const Ref<Popup>& popup) {
  Object()->SetActive(true);
  refData_ = item;
  quantity_->SetText(QuantityText(item));
  // With neither source at hand the sprite is left alone, so a picture already set in the template
  // stays visible.
  if (const auto offer = popup.As<PopupSpecialOffer>()) {
    icon_->SetSprite(offer->getSprite(item.type()));
  } else if (const auto icons = GetComponentInParent<IconsResources>()) {
    icon_->SetSprite(icons->getSprite(item.type()));
  }
  // Without a picture an image is a plain box.
  icon_->SetEnabled(bool(icon_->GetSprite()));
}

}  // namespace tidemates
