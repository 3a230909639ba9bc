// What the layered cast member and the layered player both hold: the model, and the scene's overlays on it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace tidemates {

class AvatarTidemate;
class Character;
class HairMaskController;

struct LayeredFigure {
  // Declares the fields as the avatar's own.
  template <class Avatar>
  static void DescribeIn(Schema<Avatar>& schema, LayeredFigure Avatar::* figure) {
    schema.Field("_characterSkin", figure, &LayeredFigure::characterSkin);
    schema.Field("hairBlockingOverlays", figure, &LayeredFigure::hairBlockingOverlays);
    schema.Field("characterMaskOverlay", figure, &LayeredFigure::characterMaskOverlay);
  }

  // The names of the overlays that the scene puts on `key`, in lower case and without their folders.
  static std::vector<std::string> OverlayNames(std::string_view key);

  // Looks among the avatar's descendants while it has none. May be empty.
  Ref<Character> Model(const AvatarTidemate& avatar);
  // Finds the model and hides its overlays; false, with a warning, without one.
  bool Prepare(const AvatarTidemate& avatar);
  void LoadHairMask(const AvatarTidemate& avatar);

  // Shows the scene's overlays for the avatar's key.
  void SetOverlay(const AvatarTidemate& avatar);
  void ApplyOverlays(const std::vector<std::string>& names) const;
  void ResetOverlays() const;
  void ApplyHairMask(std::string_view name) const;

  Ref<Character> characterSkin;
  std::vector<std::string> hairBlockingOverlays;
  Ref<HairMaskController> characterMaskOverlay;
};

// Marks an avatar whose layers were ordered by hand. It has no work in the running game, and is removed.
class AvatarHierarchySorter final : public Component {
 public:
  static void RemoveFrom(const Component& avatar);
};

}  // namespace tidemates
