// A tab of the closet's top bar. It stands for one section and names those that the section bar shows with it.
#pragma once

#include <vector>

#include "characters/wardrobe/wardrobe_keys.h"
#include "engine/base/color.h"
#include "engine/scene/component.h"

namespace tidemates {

class Button;
class Image;

class ClosetTopSectionItem : public Component {
 public:
  static void Describe(Schema<ClosetTopSectionItem>& schema);

  // The first of each inside the tab; either may be missing.
  Ref<Button> btt() const;
  Ref<Image> image() const;

  // A locked tab takes no taps.
  void LockSection(bool locked, Color block_color);
  bool IsLocked() const { return isLocked_; }
  void Tint(Color color);
  // Shows the dot when one of the tab's sections is listed.
  void OnClosetItemUnlock(const std::vector<ClosetSection>& section_with_unlocks);

  ClosetSection section = ClosetSection::unknown;
  std::vector<ClosetSection> visibleSections;
  // From the home side it shows only when the closet opens on it.
  bool isHiddenByDefault = false;
  // How many spacers end the section bar.
  int emptyActives = 2;
  Ref<SceneObject> background;

 private:
  Ref<SceneObject> LockIcon_;
  Ref<SceneObject> notification_;
  bool isLocked_ = false;
};

}  // namespace tidemates
