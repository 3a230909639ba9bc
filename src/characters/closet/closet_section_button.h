// A button of the section bar, with a dot while its section holds something new.
#pragma once

#include "characters/wardrobe/wardrobe_keys.h"
#include "engine/base/color.h"
#include "engine/scene/component.h"

namespace tidemates {

class Image;

class ClosetSectionButton : public Component {
 public:
  static void Describe(Schema<ClosetSectionButton>& schema);

  ClosetSection Section() const { return section_; }
  void Select();
  void Deselect();
  void CheckShowNewMark();

 private:
  void OnStarted() override;

  // A `Gradient` on it, if there is one, shows the selection in place of `contrast`.
  Ref<Image> myImage_;
  Ref<Image> icon_;
  Color contrast_;
  Ref<SceneObject> notification_;
  ClosetSection section_ = ClosetSection::unknown;

  // Selections since start-up. The first is the screen's own, not the player's.
  static inline int ftue_ = 0;
};

}  // namespace tidemates
