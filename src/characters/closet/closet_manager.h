// The closet: a screen, created over the current scene, on which the player dresses the current book's avatar.
// What is tried on has to be paid for, or comes off again, before another tab opens or the screen closes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "characters/closet/dressing_screen.h"
#include "engine/anim/clip.h"
#include "engine/base/color.h"
#include "engine/base/ordered_map.h"

namespace tidemates {

class Button;
class ClosetTopSectionItem;
class Label;
struct BookInfo;

class ClosetManager : public DressingScreen {
 public:
  static void Describe(Schema<ClosetManager>& schema);

  // With either, the opener destroys or hides the object that `on_return` gets. When the closet cannot open,
  // `on_return` runs at once with none, and `on_loaded` does not run.

  // From the story: only the dress's tab and the hair tab are open.
  static void Show(const std::string& book_key, AvatarDress avatar_dress, Action on_loaded, ScreenReturn on_return);
  // From the home side. `show_reset` offers to create the character anew.
  static void Show(const std::string& book_key, Action on_loaded, ScreenReturn on_return, bool show_reset);
  // Poll it each frame; true when the back key was the closet's.
  static bool HandleEscape();
  static bool IsOpen();

  void SectionSelect(ClosetSection section, bool force_refresh) override;
  void OptionSelect(ClosetSection section, const std::string& new_selected, int price, bool force_refresh,
                    bool click_sound) override;
  void SelectTopSection(ClosetSection section);
  // Empty when no tab stands for the section.
  Ref<ClosetTopSectionItem> TopSection(ClosetSection section) const;

  void ButtonReturn();
  void OnButtonRecreate();

 private:
  void OnEnabled() override;
  void OnStarted() override;
  void SyncAvatar(ClosetSection section) override;

  static Ref<SceneObject> FindClosetTemplate(const std::string& book_key);
  void InitializeCloset(const std::string& book_key, ClosetSection initial_section, bool lock_sections,
                        const Action& on_loaded, ScreenReturn on_return, bool show_reset);
  void InitializeClosetNarrative(const std::string& book_key, ClosetSection initial_section, const Action& on_loaded,
                                 ScreenReturn on_return);
  void CommonInitialization(const std::string& book_key, ClosetSection initial_section);
  void RefreshItemSectionsCache();
  Routine CR_Start();

  std::vector<std::string> OptionsOf(ClosetSection section) const;
  void ChooseFallback(ClosetSection section, const std::vector<std::string>& options);
  void ShowEventInfo(ClosetSection section, const std::string& id);

  void StartQuestTrack();
  bool EndQuestTrack() const;
  void SaveAndClose();
  void DoClose();
  static Routine CR_OpenCreation(Ref<SceneObject> closet, ScreenReturn on_return);

  // The top tabs, in closet_manager_tabs.cpp.
  void SetTopSectionButtons();
  void InitSections(ClosetSection opening_section, bool lock_others);
  bool LockByEpisode(ClosetTopSectionItem& tab, const BookInfo& info) const;
  Routine CR_PlaceOnTab(ClosetSection section);
  void DoTransition(ClosetSection section);
  Routine WaitForZoomAnimEnd();
  void ChangeClothes(ClosetSection section);
  void ShowTitle(ClosetSection section);
  float HighlightNewPos(ClosetSection section) const;
  float BackgroundNewPos(ClosetSection section) const;
  Seconds CalculateTweenDuration(ClosetSection target) const;
  void OnClosetItemUnlock();

  Ref<SceneObject> highlight_;
  // Its length is how long a change to or from the hair tab takes.
  ClipPtr closetZoomAnim_;
  Ref<SceneObject> backgroundContainer_;
  Ref<Label> sectionName_;
  Ref<SceneObject> checkout_;
  // Without both, the opener is never told that the screen has loaded.
  Ref<Button> returnButton_;
  Ref<Button> popupClose_;
  Ref<Button> resetCharacter_;
  Color colorSectionLock_;
  Color colorSectionUnselect_;
  Ref<SceneObject> topSectionsRoot_;
  Ref<SceneObject> eventPopup_;
  Ref<Label> eventTx_;

  std::vector<Ref<ClosetTopSectionItem>> topSections_;
  bool transitioning_ = false;
  ClosetSection currentSelected_ = ClosetSection::swimwear;
  AvatarDress dressType_ = AvatarDress::SWIMWEAR;
  bool firstEnable_ = true;
  ScreenReturn onReturn_;
  // The dresses worn when the screen opened.
  std::map<ClosetSection, std::string> trackConfig_;
  // Of each dress section that was touched: the item before the first change, and the last one chosen.
  std::map<ClosetSection, std::string> previousOutfits_;
  OrderedMap<ClosetSection, std::string> newOutfits_;

  static inline Ref<ClosetManager> myInstance_;
};

}  // namespace tidemates
