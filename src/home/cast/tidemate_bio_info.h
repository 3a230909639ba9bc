// One small portrait in the strip of a bio view.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tidemates {

class Button;
class Image;

class TidemateBioInfo : public Component {
 public:
  static void Describe(Schema<TidemateBioInfo>& schema);

  void LoadCharacter(const std::string& book, const std::string& key);
  // The field, or else the button on this object.
  Ref<Button> GetButton();

  std::string character;
  // The place that the strip's shadow takes while this portrait is chosen.
  Ref<SceneObject> shadowRC;
  Ref<Image> characterImage;
  Ref<Image> gradientBgSprite;

 private:
  Ref<Button> button_;
};

}  // namespace tidemates
