// The icon of one kind of reward item, as templates list them.
#pragma once

#include "economy/items/game_item.h"
#include "engine/render/sprite.h"

namespace tidemates {

struct StoreIcon {
  static void Describe(Schema<StoreIcon>& schema) {
    schema.Field("type", &StoreIcon::type);
    schema.Field("sprite", &StoreIcon::sprite);
  }

  GameItemType type = GameItemType::none;
  Sprite sprite;
};

}  // namespace tidemates
