// The store's catalogue, reached as `App::ShopConfig()`.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: holds no catalogue.
class ShopConfig : public Component {
 public:
  struct ShopConfigItem {
    std::string uid;
  };

  std::vector<ShopConfigItem> GetItemList() const { return {}; }
  void LoadFromJSON(const std::string& /*json*/, bool /*from_remote*/) {}
  // The store's product ids.
  std::vector<std::string> GetInAppList() const { return {}; }
};

}  // namespace tidemates
