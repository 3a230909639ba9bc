/*
 * Moves the mark of the tab bar, colours its tabs and announces the choice. A tap runs from
 * ButtonSectionSelected through DoTransition to AnimateSelection, which raises the signal and
 * tells the runner. `transitioning_` shuts out taps from the start until the mark is first placed,
 * and again during each slide that DoTransition begins. UnselectEffect and SelectEffect both find
 * their tab by `currentSelected_`, so the old tab has to be dimmed before the key changes and the
 * new one lit after. SelectAfterTransitionRoutine moves the mark without a tap, once preview and
 * bar have come to rest.
 */
#include "home/library/library_footer_ui.h"

#include "core/app/app.h"
#include "core/app/signals.h"
#include "core/audio/audio_manager.h"
#include "core/state/game.h"
#include "core/util/routine_extensions.h"
#include "engine/anim/tween.h"
#include "engine/base/strings.h"
#include "engine/ui/button.h"
#include "engine/ui/effects.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "home/catalogue/library_data.h"
#include "home/library/badge_manager.h"
#include "home/library/runner_library.h"
#include "home/preview/book_preview_canvas_ui.h"

namespace tidemates {

REGISTER_COMPONENT(LibraryFooterUI);

void LibraryFooterItem::Describe(Schema<LibraryFooterItem>& schema) {
  schema.Field("key", &LibraryFooterItem::key);
  schema.Field("button", &LibraryFooterItem::button).Required();
  schema.Field("icon", &LibraryFooterItem::icon).Required();
  schema.Field("shadow", &LibraryFooterItem::shadow);
  schema.Field("label", &LibraryFooterItem::label).Required();
  schema.Field("badge", &LibraryFooterItem::badge);
}

void LibraryFooterItem::SetColor(Color color) const {
  icon->SetColor(color);
  label->SetColor(color);
  // The shadow is the one part that a tab may lack; icon and label are required by Describe.
  if (shadow) shadow->SetColor(color);
}

void LibraryFooterUI::Describe(Schema<LibraryFooterUI>& schema) {
  schema.Field("bookPreviewCanvasUI", &LibraryFooterUI::bookPreviewCanvasUI_).Required();
  schema.Field("items", &LibraryFooterUI::items_);
  schema.Field("categoryBadgeList", &LibraryFooterUI::categoryBadgeList_);
  schema.Field("selection", &LibraryFooterUI::selection_).Required();
  schema.Field("contrast", &LibraryFooterUI::contrast_);
  schema.Method("ButtonSectionSelected", &LibraryFooterUI::ButtonSectionSelected);
}

void LibraryFooterUI::Initialize(const std::string& book) {
  currentBook_ = book;
  int id = 0;
  for (LibraryFooterItem& item : items_) {
    item.id = id++;
    // All tabs are dimmed first, so that SelectEffect below leaves just "home" lit.
    item.SetColor(contrast_);
    // Initialize can run again for another book; without this a tap would then be handled twice.
    item.button->onClick.Unsubscribe(this);
    item.button->onClick.Subscribe(this, [this, key = item.key] { ButtonSectionSelected(key); });
  }
  SetCurrentSelected("home");
  SelectEffect();
  // Positions are read at the end of the frame instead of here, and taps stay shut out until then.
  RoutineExtensions::DoOnEndOfFrame(this, [this] {
    if (const LibraryFooterItem* home = GetFooterItem("home")) {
      selection_->SetLocalPosition(MarkPosition(*home));
      // The mark takes the width of the tab but keeps its own height.
      selection_->SetSize({home->button->Object()->Size().x, selection_->Size().y});
    }
    // Stands outside the test, so the bar opens for taps even when it has no "home" tab.
    transitioning_ = false;
  });
}

Vec2 LibraryFooterUI::MarkPosition(const LibraryFooterItem& item) const {
  // The mark is moved in its parent's space, while the button may hang under another parent; the
  // world position links the two.
  return selection_->Parent()->ToLocal(item.button->Object()->WorldPosition());
}

const LibraryFooterItem* LibraryFooterUI::GetFooterItem(std::string_view key) const {
  const auto item = std::ranges::find_if(items_, [&](const auto& each) { return EqualsIgnoreCase(each.key, key); });
  // Points into `items_`, so it holds only as long as that list is not changed.
  return item != items_.end() ? &*item : nullptr;
}

void LibraryFooterUI::SetCurrentSelected(const std::string& key) {
  currentSelected_ = key;
  App::signals.Raise(HomeTabChanged{key});
}

void LibraryFooterUI::ButtonSectionSelected(const std::string& item_key) {
  // Comes before the sound: a tap during the preview's movement is silent, while one during the
  // bar's own slide is heard but changes nothing.
  if (bookPreviewCanvasUI_->Opening() || bookPreviewCanvasUI_->Closing()) return;
  AudioManager::Play("Ui_Tap_Basic");
  const LibraryFooterItem* item = GetFooterItem(item_key);
  // Hands on the item's own spelling, because DoTransition compares exactly: "HOME" finds the tab
  // and goes on as "home".
  if (item != nullptr && !transitioning_) DoTransition(item->key);
}

void LibraryFooterUI::DoTransition(const std::string& selected_button) {
  const LibraryFooterItem* item = GetFooterItem(selected_button);
  if (selected_button == currentSelected_ || item == nullptr) return;
  transitioning_ = true;
  // Has to precede AnimateSelection, which overwrites `currentSelected_`, the only trace of the
  // tab being left.
  if (currentSelected_ == "closet") App::Game()->Save(false, true);
  AnimateSelection(*item);
  if (item->key != "home") bookPreviewCanvasUI_->AnimateRoot(item->key);
}

void LibraryFooterUI::AnimateSelection(const LibraryFooterItem& item) {
  constexpr Seconds kSlide = 0.2s;
  // Dims the old tab, so it must run before SetCurrentSelected.
  UnselectEffect();
  MoveLocalXTo(selection_, MarkPosition(item).x, kSlide).WithEase(Ease::OutQuint);
  // Timers, because the bar may be hidden before the mark arrives.
  CallAfter(this, kSlide * 0.3, [this] { SelectEffect(); });
  CallAfter(this, kSlide, [this] { transitioning_ = false; });
  // Done in this call, before the timers fire: when SelectEffect runs after 0.2 * 0.3 = 0.06
  // seconds it already finds the new tab.
  SetCurrentSelected(item.key);
  App::GetRunner()->OnClick({"clickFooter", item.key});
}

Routine LibraryFooterUI::SelectAfterTransitionRoutine(const LibraryFooterItem* item) {
  while (bookPreviewCanvasUI_->Opening() || transitioning_) co_await NextFrame();
  // A null item is allowed and ends the wait without a change, so callers can pass the result of
  // GetFooterItem as it is.
  if (item != nullptr) AnimateSelection(*item);
}

void LibraryFooterUI::SelectEffect() {
  const LibraryFooterItem* item = GetFooterItem(currentSelected_);
  if (item == nullptr) return Log::Warning("Unable to find Footer Item Key: {}", currentSelected_);
  item->SetColor(Color::White());
}

void LibraryFooterUI::UnselectEffect() {
  // Silent when no tab is chosen yet, unlike SelectEffect, which warns.
  if (const LibraryFooterItem* item = GetFooterItem(currentSelected_)) item->SetColor(contrast_);
}

void LibraryFooterUI::RefreshBadges(bool do_anim) {
  for (const auto& badge : categoryBadgeList_) badge->Refresh(do_anim);
  for (const LibraryFooterItem& item : items_) {
    if (item.badge) item.badge->Refresh(do_anim);
  }
}

void LibraryFooterUI::DisableCharactersIsEmpty(const Ref<Button>& button) {
  const auto runner = RunnerLibrary::GetInstance();
  // The tests run from left to right: the runner is checked before it is asked for cards, and the
  // book's info is known to exist before it is fetched.
  button->SetInteractable(runner && !runner->GetCharacterCards(currentBook_).empty() &&
                          LibraryData::HasBookInfo(currentBook_) &&
                          App::Library()->GetBookInfo(currentBook_) != nullptr);
}

}  // namespace tidemates
