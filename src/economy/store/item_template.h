// Shows one reward item with its quantity. The template "items/Item" has a picture for every kind that it lists, and
// shows another kind's own picture in `otherImage`.
#pragma once

#include <vector>

#include "economy/items/game_item.h"
#include "engine/scene/component.h"

namespace tidemates {

class Image;
class Label;

class ItemTemplate : public Component {
 public:
  static void Describe(Schema<ItemTemplate>& schema);

  void Setup(GameItemType type, int quantity);

 private:
  struct ItemImage {
    static void Describe(Schema<ItemImage>& schema);

    GameItemType type = GameItemType::none;
    Ref<SceneObject> image;
  };

  Ref<Label> quantityTx_;
  std::vector<ItemImage> itemsImages_;
  Ref<Image> otherImage_;
};

}  // namespace tidemates
