/*
 * Builds the paths under which the skeleton finds a worn item's skin, from a section or part and
 * the item's id.
 */
#include "characters/skeletal/skin_names.h"

#include <fmt/core.h>

#include "engine/base/strings.h"

namespace tidemates {

// Exactly two parts override the section: "finale.3" under "partywear" gives "finale" and "3".
DressItem DressItem::Parse(std::string_view section_name, std::string_view id) {
  const std::vector<std::string> parts = Split(id, '.');
  if (parts.size() == 2) return {parts[0], parts[1]};
  return {std::string(section_name), std::string(id)};
}

std::string DressSkinName(std::string_view section_name, std::string_view id) {
  const DressItem item = DressItem::Parse(section_name, id);
  return fmt::format("{}/{}{}", item.section == "finale" ? "dressfinale" : item.section, item.section, item.id);
}

std::string PartSkinName(SkinPartID part, std::string_view value) {
  using enum SkinPartID;
  const std::string name = EnumName(part);
  // Comes before the empty check, so these parts give a path even for an empty value.
  if (part <= mouth || part == eyebrow || part == glasses) return fmt::format("{}/{}", name, value);
  if (value.empty() || Contains(value, "_")) return {};
  if (part == shoes) return fmt::format("shoes/footwear{}", value);
  // Relies on the tattoo parts being neighbours in the enum: tattooarm with "2" gives
  // "tattoos/tattooarm2".
  return fmt::format("{}/{}{}", part >= tattooarm && part <= tattootorso ? "tattoos" : name, name, value);
}

}  // namespace tidemates
