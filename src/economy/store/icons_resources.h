// The icon of each kind of reward item.
#pragma once

#include <vector>

#include "economy/items/store_icon.h"
#include "engine/scene/component.h"

namespace tidemates {

class IconsResources : public Component {
 public:
  static void Describe(Schema<IconsResources>& schema) { schema.Field("icons", &IconsResources::icons_); }

  Sprite getSprite(GameItemType type) const { return FindIcon(icons_, type); }

 private:
  std::vector<StoreIcon> icons_;
};

}  // namespace tidemates
