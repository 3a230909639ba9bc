// The book's logo, which comes and goes as the story screen opens.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

class Image;

class BookLogoGameUI : public Component {
 public:
  static void Describe(Schema<BookLogoGameUI>& schema);

  void DoExit();

 private:
  void OnCreated() override;

  Ref<Image> bookLogo_;
  Seconds inDelay_ = 0.5s;
  Seconds outDelay_ = 2s;  // Also from its creation.
  Seconds transitionTime_ = 0.5s;
  float logoSize_ = 0.5f;
};

}  // namespace tidemates
