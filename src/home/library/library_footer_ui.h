// The tab bar of the home: "home", "season", "inbox" and "store". It moves its mark and tells the runner; the pages
// belong to the season preview.
#pragma once

#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/scene/component.h"

namespace tidemates {

class badgeManager;
class BookPreviewCanvasUI;
class Button;
class Image;
class Label;
class Shadow;

struct LibraryFooterItem {
  static void Describe(Schema<LibraryFooterItem>& schema);

  void SetColor(Color color) const;

  int id = 0;  // its place in the bar
  std::string key;
  Ref<Button> button;
  Ref<Image> icon;
  Ref<Shadow> shadow;
  Ref<Label> label;
  Ref<badgeManager> badge;
};

class LibraryFooterUI : public Component {
 public:
  static void Describe(Schema<LibraryFooterUI>& schema);

  void Initialize(const std::string& book);

  // As a tap on the tab: ignored while the preview or the bar is moving.
  void ButtonSectionSelected(const std::string& item_key);
  void DoTransition(const std::string& selected_button);
  void AnimateSelection(const LibraryFooterItem& item);
  Routine SelectAfterTransitionRoutine(const LibraryFooterItem* item);

  // In any case; null when there is none.
  const LibraryFooterItem* GetFooterItem(std::string_view key) const;
  const std::string& CurrentSelected() const { return currentSelected_; }
  // Raises `HomeTabChanged`.
  void SetCurrentSelected(const std::string& key);
  bool Transitioning() const { return transitioning_; }

  void SelectEffect();
  void UnselectEffect();
  void RefreshBadges(bool do_anim);
  void DisableCharactersIsEmpty(const Ref<Button>& button);

 private:
  void OnStarted() override { Initialize(""); }
  Vec2 MarkPosition(const LibraryFooterItem& item) const;

  Ref<BookPreviewCanvasUI> bookPreviewCanvasUI_;
  std::vector<LibraryFooterItem> items_;
  std::vector<Ref<badgeManager>> categoryBadgeList_;
  Ref<SceneObject> selection_;
  // Of the tabs that are not chosen.
  Color contrast_;

  bool transitioning_ = true;
  std::string currentSelected_;
  std::string currentBook_;
};

}  // namespace tidemates
