// The part of a bio that says whom a cast member is with.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/component.h"

namespace tidemates {

class Button;
class Image;
class Label;
struct NarrativeVarTidemate;

struct CoupleView {
  static void Describe(Schema<CoupleView>& schema);

  // Shows nothing for a member who is single or gone. Gives the partner when that is another member, whose name is the
  // caller's to write.
  std::optional<std::string> Show(const std::string& book, const NarrativeVarTidemate* member) const;

  Ref<SceneObject> coupleRoot;
  // Coupled with the player.
  Ref<SceneObject> coupleRootMe;
  Ref<Image> coupleImage;
  Ref<Label> coupleName;
  Ref<Button> coupleBtt;
};

}  // namespace tidemates
