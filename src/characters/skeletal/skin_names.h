// The names under which the player's skeleton holds the closet's items.
#pragma once

#include <string>
#include <string_view>

#include "characters/wardrobe/wardrobe_keys.h"

namespace tidemates {

// An item of a dress section. An id of two dotted parts names its own section.
struct DressItem {
  static DressItem Parse(std::string_view section_name, std::string_view id);

  std::string section;
  std::string id;
};

// "partywear/partywear3", but "dressfinale/finale3".
std::string DressSkinName(std::string_view section_name, std::string_view id);
// "bracelet/bracelet2", "hair/hair 3 brunette"; empty for an optional part that is not worn.
std::string PartSkinName(SkinPartID part, std::string_view value);

}  // namespace tidemates
