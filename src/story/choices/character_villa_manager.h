// The portraits of up to four cast members on a pin of the map.
#pragma once

#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace tidemates {

class Image;

class CharacterVillaManager : public Component {
 public:
  static void Describe(Schema<CharacterVillaManager>& schema);

  // The group, and for a `premium` one then its star, grow from the scale that the template gives them.
  void Initialize(const std::vector<Sprite>& character_image, bool premium);

 private:
  Seconds animationTime_ = 0.25s;
  Seconds animationDelay_ = 0.1s;
  Ref<SceneObject> star_;
  std::vector<Ref<Image>> onePortrait_, twoPortraits_, threePortraits_, fourPortraits_;
};

}  // namespace tidemates
