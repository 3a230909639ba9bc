// The closet's top tabs: their locks, their dots, and the slide from one to another.

#include <algorithm>

#include "characters/closet/closet_manager.h"
#include "characters/closet/closet_section_manager.h"
#include "characters/closet/closet_top_section_item.h"
#include "characters/wardrobe/closet.h"
#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "engine/anim/tween.h"
#include "engine/base/strings.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "home/catalogue/library_data.h"

namespace tidemates {
namespace {

using Section = ClosetSection;

// Where the strip of backdrops stands while it shows the one at its origin.
constexpr float kBackdropOffset = -256;
// A slide between two of these takes longer the farther apart they are; any other is as quick as one step.
constexpr Section kSlideOrder[] = {Section::hair, Section::swimwear, Section::partywear, Section::sleep,
                                   Section::finale};
// The index is the number of steps between two sections in kSlideOrder: swimwear to sleep is 2
// steps and takes 0.54s. Five sections lie at most 4 steps apart, so a sixth there needs another
// entry here.
constexpr Seconds kSlideBySteps[] = {0.3s, 0.3s, 0.54s, 0.72s, 0.84s};

}  // namespace

// Fills topSections_, so it has to run before TopSection or InitSections looks for a tab. A tab
// without a button is listed all the same, but gets no click handler.
void ClosetManager::SetTopSectionButtons() {
  topSections_ = topSectionsRoot_->GetComponentsInChildren<ClosetTopSectionItem>();
  std::vector<std::string> names;
  for (const auto& tab : topSections_) {
    const Section section = tab->section;
    names.push_back(EnumName(section));
    if (const auto button = tab->btt()) button->onClick.Subscribe(this, [this, section] { SelectTopSection(section); });
  }
  Log::Info("Found <b>{}</b> sections... {}", names.size(), Join(names, ", "));
}

Ref<ClosetTopSectionItem> ClosetManager::TopSection(Section section) const {
  const auto found = std::ranges::find_if(topSections_, [&](const auto& tab) { return tab->section == section; });
  return found != topSections_.end() ? *found : nullptr;
}

// The opening tab is never locked. With `lock_others` only it and hair stay open, and an episode
// lock can still close hair. Without book info no episode lock applies.
void ClosetManager::InitSections(Section opening_section, bool lock_others) {
  const auto info = App::Library()->GetBookInfo(App::Book(), /*use_cache=*/false);
  for (const auto& tab : topSections_) {
    const bool is_opening = tab->section == opening_section;
    if (tab->isHiddenByDefault && !is_opening && !lock_others) SetActive(tab, false);
    if (info && !is_opening && LockByEpisode(*tab, *info)) continue;

    const bool locked = lock_others && !is_opening && tab->section != Section::hair;
    tab->LockSection(locked, colorSectionLock_);
    if (!locked && !is_opening) tab->Tint(colorSectionUnselect_);
    // This reorders the tabs, so their positions are right only after the rebuild in
    // CR_PlaceOnTab.
    if (is_opening) tab->Object()->SetSiblingIndex(1);
    if (avatarConfigs && std::ranges::count(avatarConfigs->disabledSections, EnumName(tab->section)) > 0) {
      SetActive(tab, false);
    }
  }
}

// With an unlock at episode 3, playing episode 2 locks the tab and playing episode 3 does not. No
// entry, or one of 0 or less, means no lock, and the tab is then left untouched for the caller to
// set.
bool ClosetManager::LockByEpisode(ClosetTopSectionItem& tab, const BookInfo& info) const {
  const auto unlock = info.closetConfig.unlocks.find(EnumName(tab.section));
  const int episode = App::Game()->PlayingEpisode();
  if (unlock == info.closetConfig.unlocks.end() || unlock->second <= 0 || episode >= unlock->second) return false;
  tab.LockSection(true, colorSectionLock_);
  Log::Info("Locked <color=white>{}</color> (Playing EP-{:02}, Unlocks at EP-{:02})", unlock->first, episode,
            unlock->second);
  return true;
}

Routine ClosetManager::CR_PlaceOnTab(Section section) {
  // Lets InitSections finish first, since it hides and reorders tabs after this routine is
  // started.
  co_await EndOfFrame();
  ForceRebuildLayout(topSectionsRoot_);
  highlight_->SetAnchoredPosition({HighlightNewPos(section), highlight_->AnchoredPosition().y});
  // Hair leaves the strip of backdrops where it is, here as in DoTransition.
  if (section == Section::hair) co_return;
  backgroundContainer_->SetAnchoredPosition({BackgroundNewPos(section), backgroundContainer_->AnchoredPosition().y});
}

void ClosetManager::SelectTopSection(Section section) {
  AudioManager::Play("Ui_Tap_Basic");
  if (transitioning_) return;
  if (!CartHasItems()) return DoTransition(section);
  // The first callback is empty, so the slide follows only from the second, once the cart is
  // emptied.
  CheckOut({}, Owned(this, [this, section] {
             EmptyCart();
             // The section bar lists nothing anew for the section that it is on.
             if (section == sectionManager->GetCurrentSelected()) SectionSelect(section, false);
             DoTransition(section);
           }));
}

void ClosetManager::DoTransition(Section section) {
  // Blocks further taps until the slide ends in ChangeClothes or, on the way to hair, until the
  // zoom clip's length has passed. On the way from hair, whichever ends first clears it.
  transitioning_ = true;
  ShowTitle(section);
  for (const auto& tab : topSections_) {
    if (!tab->IsLocked()) tab->Tint(tab->section == section ? Color::White() : colorSectionUnselect_);
  }
  // Has to be read before the slide's end replaces currentSelected_; the duration below depends on
  // the old section too.
  if (section == Section::hair || currentSelected_ == Section::hair) StartRoutine(WaitForZoomAnimEnd());

  const Seconds duration = CalculateTweenDuration(section);
  KillTweens(highlight_);
  MoveXTo(highlight_, HighlightNewPos(section), duration).WithEase(Ease::OutQuint).OnComplete(this, [this, section] {
    ChangeClothes(section);
  });
  if (section != Section::hair) {
    KillTweens(backgroundContainer_);
    MoveXTo(backgroundContainer_, BackgroundNewPos(section), duration).WithEase(Ease::OutQuint);
  }
  sectionManager->ChangeClothes(section);
}

Routine ClosetManager::WaitForZoomAnimEnd() {
  co_await Wait(closetZoomAnim_->length);
  transitioning_ = false;
}

void ClosetManager::ChangeClothes(Section section) {
  currentSelected_ = section;
  dressType_ = Core::Util::DressTypeBySection(section);
  // For hair the flag is left to WaitForZoomAnimEnd, so the end of the slide alone does not allow
  // taps again.
  if (section != Section::hair) transitioning_ = false;
}

void ClosetManager::ShowTitle(Section section) { sectionName_->SetText(App::T("closet_" + EnumName(section))); }

float ClosetManager::HighlightNewPos(Section section) const {
  const auto tab = TopSection(section);
  return tab ? tab->Object()->AnchoredPosition().x : 0;
}

float ClosetManager::BackgroundNewPos(Section section) const {
  const auto tab = TopSection(section);
  // A backdrop at 512 puts the strip at -768; with no tab or no backdrop it stands at -256.
  return kBackdropOffset - (tab && tab->background ? tab->background->LocalPosition().x : 0);
}

// SectionSelect can leave currentSelected_ on a section that is not in kSlideOrder, and the slide
// then takes 0.3s. Hair to sleep goes from index 0 to 3 and takes 0.72s, and so does the way back.
Seconds ClosetManager::CalculateTweenDuration(Section target) const {
  const auto* from = std::ranges::find(kSlideOrder, currentSelected_);
  const auto* to = std::ranges::find(kSlideOrder, target);
  if (from == std::end(kSlideOrder) || to == std::end(kSlideOrder)) return kSlideBySteps[1];
  return kSlideBySteps[std::abs(to - from)];
}

void ClosetManager::OnClosetItemUnlock() {
  // Read once and handed to each tab, so that they all go by the same list.
  const std::vector<Section> sections = Closet::UnlockedSections();
  for (const auto& tab : topSections_) tab->OnClosetItemUnlock(sections);
}

}  // namespace tidemates
