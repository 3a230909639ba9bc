// Keeps a layered avatar's hair under a hat, a hood or a dress. It lies among the images of the avatar's `Character`,
// with its masks as inactive children.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace tidemates {

class Character;

struct HairMaskConfiguration {
  static void Describe(Schema<HairMaskConfiguration>& schema);

  std::vector<std::string> overlayNames;
  std::vector<std::string> compatibleHairStyles;  // empty for any
  Ref<SceneObject> maskTemplate;                  // its name holds "mask"
};

class HairMaskController final : public Component {
 public:
  static void Describe(Schema<HairMaskController>& schema);

  // Uses the first configuration for that overlay or dress and the hair that the player wears.
  void ApplyHairMask(std::string_view overlay_name, Character& character) const;

 private:
  std::vector<HairMaskConfiguration> hairMaskConfigurations_;
  MaterialPtr maskMat_;
};

}  // namespace tidemates
