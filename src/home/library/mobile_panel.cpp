/*
 * Keeps one tab of the phone selected and passes quest progress to its rows. Taps and outside
 * requests both end in SelectOnly, which notes the key in a static, so the choice outlives the
 * panel and OnEnabled can return to it. Requested keys are put in lower case and compared exactly,
 * so the tabs' own keys must be lower case.
 */
#include "home/library/mobile_panel.h"

#include "core/app/app.h"
#include "core/app/runner.h"
#include "economy/quests/mobile_tab.h"
#include "economy/quests/quest.h"
#include "economy/quests/quest_item_panel.h"
#include "engine/anim/tween.h"
#include "engine/base/strings.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"

namespace tidemates {

REGISTER_COMPONENT(MobilePanel);

void MobilePanel::Describe(Schema<MobilePanel>& schema) {
  schema.Field("tabs", &MobilePanel::tabs_);
  schema.Field("easeMode", &MobilePanel::easeMode_);
  schema.Field("headers", &MobilePanel::headers_);
}

void MobilePanel::OnEnabled() {
  // The loops below and in the other methods use each tab without a test, so empty slots go first.
  std::erase_if(tabs_, [](const auto& tab) { return !tab; });
  for (const auto& tab : tabs_) {
    // OnEnabled runs at each showing; without this the handlers would add up.
    tab->btt->onClick.Clear();
    tab->btt->onClick.Subscribe(this, [this, key = tab->key] { OnTabClick(key); });
    tab->Unselect();
  }
  for (const auto& header : headers_) {
    if (!header) continue;
    TweenValue(header, 1.0f, 70.0f, 0.5s, [header](float height) { header->SetMin(Axis::Vertical, height); })
        .From(1.0f)
        .WithEase(easeMode_);
  }
  // On the first showing in a run the static is empty, DoSelection returns false and "inbox" is
  // taken.
  if (!DoSelection(static_lastTab)) DoSelection("inbox");
}

bool MobilePanel::DoSelection(const std::string& key) { return !key.empty() && SelectOnly(ToLower(key)); }

// An unknown key leaves all tabs unselected but keeps the remembered one.
bool MobilePanel::SelectOnly(const std::string& key) {
  bool found = false;
  for (const auto& tab : tabs_) {
    if (tab->key != key) {
      tab->Unselect();
      continue;
    }
    tab->Select();
    static_lastTab = key;
    found = true;
  }
  return found;
}

void MobilePanel::CleanTab(const std::string& key) {
  const auto tab = std::ranges::find_if(tabs_, [&](const auto& each) { return each->key == ToLower(key); });
  if (tab != tabs_.end()) StartRoutine((*tab)->CR_CleanAndShowTimer());
}

bool MobilePanel::UpdateItem(const CoreEvent& event) {
  if (event.eventCode == "catchemall") UpdateTabItem(QuestGroup::daily, QuestCategory::catchemall);
  // The event counts as handled even when no row was updated.
  return true;
}

void MobilePanel::UpdateTabItem(QuestGroup group, QuestCategory category) try {
  for (const auto& tab : tabs_) {
    if (tab->key != ToLower(EnumName(group))) continue;
    // A missing status makes `value()` throw, which ends the loop and is only logged.
    if (const auto row = tab->FindItem(category))
      row->UpdateProgress(App::GetQuests()->GetCurrentStatus(group, category).value());
  }
} catch (const std::exception&) {
  Log::Info("Not found TabItem:{}_{}", EnumName(group), EnumName(category));
}

}  // namespace tidemates
