// The bar of section buttons, which are this object's children.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "characters/wardrobe/wardrobe_keys.h"
#include "engine/scene/component.h"

namespace tidemates {

class ClosetCamera;
class ClosetOptionManager;
class ClosetSectionButton;
class ScrollView;

class ClosetSectionManager : public Component {
 public:
  static void Describe(Schema<ClosetSectionManager>& schema);

  // For the closet, whose top tabs decide which buttons show.
  void InitializeCloset(ClosetSection initial_section, const std::vector<std::string>& disabled_sections);
  void ChangeClothes(ClosetSection section);
  void ShowSectionsBySet();

  // For character creation, which shows them all.
  void SetInitialSection(ClosetSection initial_section);
  void HideDisabledSections(const std::vector<std::string>& disabled_sections);

  // Has the screen list the section.
  void Select(ClosetSection section);
  ClosetSection GetCurrentSelected() const { return currentSelected_; }
  // At the end of the frame.
  void HighlightCurrent();
  // A disabled section never shows.
  void ShowSection(ClosetSection section, bool show);

 private:
  void OnCreated() override;

  bool IsDisabled(ClosetSection section) const;
  Ref<ClosetSectionButton> GetSelectedButton() const;
  Routine CR_Highlight();
  Routine CR_RestoreScroll();

  Ref<ClosetCamera> closetCamera_;
  Ref<SceneObject> selectLine_;
  Ref<ClosetOptionManager> optionManager_;
  // Each section finds it where it left it.
  Ref<ScrollView> scroll_;
  // Shown while the selected button is the bar's first.
  Ref<SceneObject> upBg_;
  // Shown until a button is highlighted.
  Ref<SceneObject> downBg_;
  std::vector<Ref<SceneObject>> empties_;

  ClosetSection currentSelected_ = ClosetSection::unknown;
  std::map<ClosetSection, Ref<ClosetSectionButton>> sectionClosetBt_;
  std::map<ClosetSection, Vec2> scrollLastPosition_;
  std::vector<std::string> disabledSections_;
  RoutineHandle highlighting_;
};

}  // namespace tidemates
