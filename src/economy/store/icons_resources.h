// The icon of each kind of reward item.
#pragma once

#include <algorithm>
#include <vector>

#include "economy/items/store_icon.h"
#include "engine/scene/component.h"

namespace tidemates {

class IconsResources : public Component {
 public:
  static void Describe(Schema<IconsResources>& schema) { schema.Field("icons", &IconsResources::icons_); }

  // The last entry of the kind; none when there is none.
  Sprite getSprite(GameItemType type) const {
    const auto icon = std::ranges::find(icons_.rbegin(), icons_.rend(), type, &StoreIcon::type);
    return icon != icons_.rend() ? icon->sprite : Sprite();
  }

 private:
  std::vector<StoreIcon> icons_;
};

}  // namespace tidemates
