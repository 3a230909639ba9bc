// One of character creation's body types. Its template binds the tap to the screen's `SelectBodyType`.
#pragma once

#include "engine/base/color.h"
#include "engine/scene/component.h"

namespace tidemates {

class Image;

class CreationBodyButton : public Component {
 public:
  static void Describe(Schema<CreationBodyButton>& schema);

  // Shows whether the chosen body is this one.
  void DoSelectBodyID(int body_id);

 private:
  int bodyTypeID_ = 0;
  Color selectedColor_{1, 235 / 255.0f, 4 / 255.0f, 1};
  Color unselectedColor_ = Color::White();
  Ref<Image> image_;
};

}  // namespace tidemates
