// The icon of one kind of reward item, as templates list them.
#pragma once

#include <algorithm>
#include <vector>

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

// A kind's own picture, "items/<name>"; none when it has none.
inline Sprite ItemPicture(GameItemType type) { return Sprite::Load("items/" + EnumName(type)); }

// The last entry of the kind; its own picture when there is none.
inline Sprite FindIcon(const std::vector<StoreIcon>& icons, GameItemType type) {
  const auto icon = std::ranges::find(icons.rbegin(), icons.rend(), type, &StoreIcon::type);
  return icon != icons.rend() ? icon->sprite : ItemPicture(type);
}

}  // namespace tidemates
