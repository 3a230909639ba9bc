/*
 * Chooses the hair mask that goes with an overlay. The configurations are searched in order, and
 * the first that lists the overlay and suits the worn hair hands its template, with the one
 * material that all configurations share, to `Character::CheckOverlayMask`.
 */
#include "characters/layered/hair_mask_controller.h"

#include <algorithm>

#include "characters/avatars/avatar_player.h"
#include "characters/layered/character.h"
#include "engine/base/strings.h"

namespace tidemates {
namespace {

// Trims the entries but not `name`, which must come without spaces around it: an entry " Hat "
// matches "hat".
bool Lists(const std::vector<std::string>& names, std::string_view name) {
  return std::ranges::any_of(names, [&](const std::string& entry) { return EqualsIgnoreCase(Trim(entry), name); });
}

}  // namespace

REGISTER_COMPONENT(HairMaskController);

void HairMaskConfiguration::Describe(Schema<HairMaskConfiguration>& schema) {
  schema.Field("overlayNames", &HairMaskConfiguration::overlayNames);
  schema.Field("compatibleHairStyles", &HairMaskConfiguration::compatibleHairStyles);
  schema.Field("maskTemplate", &HairMaskConfiguration::maskTemplate);
}

void HairMaskController::Describe(Schema<HairMaskController>& schema) {
  schema.Field("hairMaskConfigurations", &HairMaskController::hairMaskConfigurations_);
  schema.Field("maskMat", &HairMaskController::maskMat_);
}

void HairMaskController::ApplyHairMask(std::string_view overlay_name, Character& character) const {
  const std::string hair = Worn(ClosetSection::hair);
  // A configuration without hair styles fits any hair, so it belongs after the more specific ones
  // for the same overlay. Without a match the character is not called.
  for (const HairMaskConfiguration& mask : hairMaskConfigurations_) {
    const bool fits = mask.compatibleHairStyles.empty() || Lists(mask.compatibleHairStyles, hair);
    if (fits && Lists(mask.overlayNames, overlay_name)) return character.CheckOverlayMask(mask.maskTemplate, maskMat_);
  }
}

}  // namespace tidemates
