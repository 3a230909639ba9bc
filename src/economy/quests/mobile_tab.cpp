/*
 * Fills a quest tab with rows cloned from a template, or with a countdown once the daily quests
 * are all claimed. Select is the entry point: it shows the page and rebuilds the rows according to
 * the tab's key. Daily rows appear together, global ones are sorted and added one per frame. When
 * the countdown ends on a visible tab, it calls Select again to list the quests anew.
 */
#include "economy/quests/mobile_tab.h"

#include "core/app/app.h"
#include "core/audio/audio_manager.h"
#include "core/time/network_time.h"
#include "core/util/util.h"
#include "economy/quests/quest_item_panel.h"
#include "engine/anim/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace tidemates {
namespace {

constexpr Seconds kRowStagger = 0.05s;

// The highest is listed first.
int Priority(const Quest::QuestStatusInfo& status) {
  constexpr int kComplete = 10;
  // The order of the checks matters: a collected quest sinks to the bottom although it is
  // complete, while a hidden one rises to the top once complete.
  if (status.IsCollected()) return -2;
  if (status.value == status.require) return kComplete;
  if (status.hidden) return -1;
  // The division is in whole numbers: 2 of 3 gives 2 * (10 / 3) = 6.
  return status.require == 0 ? 0 : status.value * (kComplete / status.require);
}

}  // namespace

REGISTER_COMPONENT(MobileTab);

void MobileTab::Describe(Schema<MobileTab>& schema) {
  schema.Field("key", &MobileTab::key).Required();
  schema.Field("selected", &MobileTab::selected);
  schema.Field("mainPage", &MobileTab::mainPage);
  schema.Field("mainPageTemplate", &MobileTab::mainPageTemplate);
  schema.Field("btt", &MobileTab::btt);
  schema.Field("areaTx", &MobileTab::areaTx);
}

void MobileTab::Unselect() {
  SetActive(selected, false);
  SetActive(mainPage, false);
}

void MobileTab::Select() {
  SetActive(selected, true);
  SetActive(mainPage, true);
  AudioManager::Play("Ui_Tap_Basic");
  if (key == "daily") ShowDailyQuests();
  if (key == "quest") ShowGlobalQuests();
}

void MobileTab::ShowDailyQuests() {
  DeleteRows();
  const Quest::GroupStatus daily = App::GetQuests()->GetGroupStatusList(QuestGroup::daily);
  SetActive(areaTx, false);
  if (daily.IsAllClaimed()) return StartDailyTimer(daily.dailyGroup.unlockTS);
  for (int index = 0; const auto& status : daily.list) CreateRow(status, index++);
}

void MobileTab::ShowGlobalQuests() {
  DeleteRows();
  std::vector<Quest::QuestStatusInfo> list = App::GetQuests()->GetGroupStatusList(QuestGroup::global).list;
  // Negated so that the highest priority sorts first; equal priorities fall back to the quest's
  // own order.
  std::ranges::sort(list, {}, [](const auto& status) { return std::pair(-Priority(status), status.order); });
  // Stops a staggered build still under way, which would otherwise go on adding its rows to the
  // new ones.
  StopAllRoutines();
  StartRoutine(CreateItemsStagered(std::move(list)));
}

// Takes the list by value, because the routine outlives the call that started it.
Routine MobileTab::CreateItemsStagered(std::vector<Quest::QuestStatusInfo> list) {
  for (int index = 0; const auto& status : list) {
    CreateRow(status, index++);
    co_await NextFrame();
  }
}

// The rows are siblings of their template, which has to survive for the next build.
void MobileTab::DeleteRows() { Core::Util::DeleteChilds(mainPageTemplate->Parent(), mainPageTemplate); }

void MobileTab::CreateRow(const Quest::QuestStatusInfo& status, int index) {
  const Ref<SceneObject> row = Instantiate(mainPageTemplate, mainPageTemplate->Parent());
  row->GetComponent<QuestItemPanel>()->Setup(status, (index + 1) * kRowStagger, 0.1s, key);
}

Ref<QuestItemPanel> MobileTab::FindItem(QuestCategory category) const {
  const std::string name = key + '_' + EnumName(category);
  for (const auto& row : mainPageTemplate->Parent()->GetComponentsInChildren<QuestItemPanel>()) {
    // Rows already marked for deletion may still be among the children, so they are passed over.
    if (!row->Object()->Doomed() && EqualsIgnoreCase(row->Object()->Name(), name)) return row;
  }
  return nullptr;
}

void MobileTab::StartDailyTimer(std::int64_t unlock_ts) {
  StopAllRoutines();
  StartRoutine(CR_UpdateDailyTimer(unlock_ts));
}

Routine MobileTab::CR_UpdateDailyTimer(std::int64_t unlock_ts) {
  if (!areaTx) co_return;
  std::string text;
  while (NetworkTime::SecondsTo(unlock_ts, &text, /*include_hours=*/true, /*short_string_to_day=*/true,
                                /*server_time=*/false) >= 0) {
    areaTx->SetText(text);
    SetActive(areaTx, true);
    co_await Wait(0.5s);
  }
  // A tab that is no longer selected is left alone; Select would bring its page back.
  if (selected && selected->ActiveInHierarchy()) Select();
}

Routine MobileTab::CR_CleanAndShowTimer() {
  Log::Info("Clean Tab:{}", key);
  co_await Wait(0.25s);
  for (const Ref<SceneObject>& row : mainPageTemplate->Parent()->Children()) {
    if (row == mainPageTemplate) continue;
    // Rows shrink one after another: sibling index 3 waits 0.15 seconds.
    ScaleTo(row, 0, 0.25s).WithEase(Ease::OutQuint).WithDelay(row->SiblingIndex() * kRowStagger);
  }
  co_await Wait(0.5s);
  // Has to come last, since StartDailyTimer stops all of this tab's routines.
  StartDailyTimer(App::GetQuests()->GetGroupStatusList(QuestGroup::daily).dailyGroup.unlockTS);
}

}  // namespace tidemates
