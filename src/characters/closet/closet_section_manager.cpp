/*
 * Runs the bar of section buttons: which of them show, which one is current and where each
 * section's list was scrolled to. A tap goes through Select, which puts the old section away and
 * has the enclosing DressingScreen list the new one. Highlighting is a separate step, done in a
 * routine at the end of the frame. currentSelected_ ties these together, so the order in which it
 * changes matters.
 */
#include "characters/closet/closet_section_manager.h"

#include <algorithm>

#include "characters/closet/closet_camera.h"
#include "characters/closet/closet_manager.h"
#include "characters/closet/closet_option_manager.h"
#include "characters/closet/closet_section_button.h"
#include "characters/closet/closet_top_section_item.h"
#include "core/audio/audio_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"

namespace tidemates {

REGISTER_COMPONENT(ClosetSectionManager);

void ClosetSectionManager::Describe(Schema<ClosetSectionManager>& schema) {
  schema.Field("closetCamera", &ClosetSectionManager::closetCamera_);
  schema.Field("selectLine", &ClosetSectionManager::selectLine_);
  schema.Field("optionManager", &ClosetSectionManager::optionManager_).Required();
  schema.Field("scroll", &ClosetSectionManager::scroll_).Required();
  schema.Field("upBg", &ClosetSectionManager::upBg_);
  schema.Field("downBg", &ClosetSectionManager::downBg_);
  schema.Field("empties", &ClosetSectionManager::empties_);
}

void ClosetSectionManager::OnCreated() {
  for (const Ref<SceneObject>& child : Object()->Children()) {
    const auto button = child->GetComponent<Button>();
    const auto section_button = child->GetComponent<ClosetSectionButton>();
    // A child needs both components to count as a section button; others, such as plain
    // decoration, are passed over.
    if (!button || !section_button) continue;
    const ClosetSection section = section_button->Section();
    sectionClosetBt_[section] = section_button;
    button->onClick.Subscribe(this, [this, section] { Select(section); });
  }
}

void ClosetSectionManager::InitializeCloset(ClosetSection initial_section,
                                            const std::vector<std::string>& disabled_sections) {
  Log::Info("<b>== CLOSET INITIALIZED IN SECTION <color=orange>{}</color></b> ==", EnumName(initial_section));
  // ShowSectionsBySet looks up the tab by the current section and skips disabled ones, so both
  // values must be in place before it runs.
  SetInitialSection(initial_section);
  disabledSections_ = disabled_sections;
  ShowSectionsBySet();
}

void ClosetSectionManager::ChangeClothes(ClosetSection section) {
  Select(section);
  ShowSectionsBySet();
}

// Hides the section buttons, then brings back those named by the current section's tab. Without an
// enclosing ClosetManager or a matching tab, none comes back and two spacers show.
void ClosetSectionManager::ShowSectionsBySet() {
  constexpr int kSpacersWithoutTab = 2;
  for (const auto& [section, button] : sectionClosetBt_) SetActive(button, false);
  const auto closet = GetComponentInParent<ClosetManager>();
  const Ref<ClosetTopSectionItem> tab = closet ? closet->TopSection(currentSelected_) : nullptr;
  if (tab) {
    for (const ClosetSection section : tab->visibleSections) ShowSection(section, true);
  }
  const int spacers = tab ? tab->emptyActives : kSpacersWithoutTab;
  // With emptyActives at 3 and five spacers, indexes 0 to 2 show and 3 and 4 are hidden.
  for (int i = 0; i < std::ssize(empties_); ++i) SetActive(empties_[i], i < spacers);
}

void ClosetSectionManager::SetInitialSection(ClosetSection initial_section) {
  currentSelected_ = initial_section;
  HighlightCurrent();
}

void ClosetSectionManager::HideDisabledSections(const std::vector<std::string>& disabled_sections) {
  // The list is kept as well as applied, so that a later ShowSection still refuses these sections.
  disabledSections_ = disabled_sections;
  for (const auto& [section, button] : sectionClosetBt_) {
    if (IsDisabled(section)) SetActive(button, false);
  }
}

bool ClosetSectionManager::IsDisabled(ClosetSection section) const {
  return std::ranges::count(disabledSections_, EnumName(section)) > 0;
}

void ClosetSectionManager::ShowSection(ClosetSection section, bool show) {
  // Disabling blocks showing but not hiding.
  if (show && IsDisabled(section)) return;
  if (const auto button = sectionClosetBt_.find(section); button != sectionClosetBt_.end()) {
    SetActive(button->second, show);
  } else {
    Log::Warning("Can't find section:{}", EnumName(section));
  }
}

// The tap sound comes first, so it also plays for the section that is already current. What
// follows depends on order: the scroll position and the button to deselect belong to the old
// section and are taken before currentSelected_ changes. The old items are hidden before the
// screen lists the new ones, since the option list adds to what it shows.
void ClosetSectionManager::Select(ClosetSection section) {
  AudioManager::Play("Ui_Tap_Custom_Left");
  if (section == currentSelected_) return;
  scrollLastPosition_[currentSelected_] = scroll_->NormalizedPosition();
  if (const auto button = GetSelectedButton()) button->Deselect();
  optionManager_->OptionsHideCurrent();
  currentSelected_ = section;
  GetComponentInParent<DressingScreen>()->SectionSelect(section, false);
  // A section opened for the first time has no stored position and stays where listing it left the
  // scroll.
  if (scrollLastPosition_.contains(section)) StartRoutine(CR_RestoreScroll());
}

Routine ClosetSectionManager::CR_RestoreScroll() {
  const Vec2 position = scrollLastPosition_.at(currentSelected_);
  // Listing the section may scroll to the selected item within this frame; waiting lets the stored
  // position have the last word.
  co_await EndOfFrame();
  scroll_->SetNormalizedPosition(position);
}

// Empty, with an error logged, when the current section has no button in the bar; both callers
// test for that.
Ref<ClosetSectionButton> ClosetSectionManager::GetSelectedButton() const {
  const auto button = sectionClosetBt_.find(currentSelected_);
  if (button != sectionClosetBt_.end()) return button->second;
  Log::Error("GetSelectedButton - Not found Section: {}", EnumName(currentSelected_));
  return nullptr;
}

// Requests within one frame are one selection, or a screen's opening would count as the player's first change.
void ClosetSectionManager::HighlightCurrent() {
  if (!highlighting_.Running()) highlighting_ = StartRoutine(CR_Highlight());
}

Routine ClosetSectionManager::CR_Highlight() {
  // By the end of the frame the current section and the visible buttons have been set by whatever
  // ran during it.
  co_await EndOfFrame();
  const auto button = GetSelectedButton();
  if (!button) {
    Log::Warning("Not found SECTION BUTTON");
    co_return;
  }
  button->Select();
  const auto buttons = Object()->Children();
  // Hidden children are skipped: if the first child is hidden and the second is selected, the
  // second counts as the bar's first and upBg_ shows.
  const auto first = std::ranges::find_if(buttons, [](const Ref<SceneObject>& child) { return child->ActiveSelf(); });
  SetActive(upBg_, first != buttons.end() && *first == button->Object());
  SetActive(downBg_, false);
}

}  // namespace tidemates
