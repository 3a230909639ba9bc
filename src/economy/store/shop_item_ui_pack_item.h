// One item of a pack: its icon, and "x3", "30m" or "2h".
#pragma once

#include "economy/items/game_item.h"
#include "engine/scene/component.h"

namespace tidemates {

class Image;
class Label;
class Popup;

class ShopItemUI_PackItem : public Component {
 public:
  static void Describe(Schema<ShopItemUI_PackItem>& schema);
  static std::string QuantityText(const GameItem& item);

  // The icon comes from the special-offer popup, or else from an `IconsResources` around the row.
  void Setup(const GameItem& item, const Ref<Popup>& popup);
  const GameItem& refData() const { return refData_; }

 private:
  Ref<Image> icon_;
  Ref<Label> quantity_;
  GameItem refData_;
};

}  // namespace tidemates
