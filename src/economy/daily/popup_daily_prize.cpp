/*
 * Lays out the calendar, one copy of the day template in each slot, and claims the prize when a
 * button is pressed. The popup closes from the claim's callback, so it stays up until the reveal
 * is over.
 */
#include "economy/daily/popup_daily_prize.h"

#include "core/app/app.h"
#include "core/popups/popup_manager.h"
#include "core/util/util.h"
#include "economy/daily/daily_prize_item.h"
#include "economy/daily/daily_prizes.h"
#include "engine/base/format.h"

namespace tidemates {

REGISTER_COMPONENT(PopupDailyPrize);

void PopupDailyPrize::Describe(Schema<PopupDailyPrize>& schema) {
  schema.Base<Popup>();
  schema.Field("dayTemplate", &PopupDailyPrize::dayTemplate_).Required();
  schema.Field("daySlots", &PopupDailyPrize::daySlots_).Required();
}

void PopupDailyPrize::Show(Action on_hidden) {
  const auto popup = PopupManager::Create<PopupDailyPrize>("PopupDailyPrize");
  if (!popup) return;
  popup->onHidden_ = std::move(on_hidden);
  popup->Init();
  PopupManager::Instance()->Show(popup);
}

void PopupDailyPrize::OnStarted() { dayTemplate_->Object()->SetActive(false); }

void PopupDailyPrize::Init() {
  const std::vector<DailyPrizes::Day> days = App::DailyPrizes()->Prizes();
  const int today = App::DailyPrizes()->DaysClaimed();
  for (int i = 0; i < std::ssize(daySlots_); ++i) {
    // Slots past the last day are emptied too, which is why the loop skips them instead of ending.
    // The template is spared, as it is still to be copied.
    Core::Util::DeleteChilds(daySlots_[i], dayTemplate_->Object());
    if (i >= std::ssize(days)) continue;
    const Ref<SceneObject> day = Instantiate(dayTemplate_->Object(), daySlots_[i]);
    // Days count from 0 here and from 1 on screen: with two claimed, "day 3" is today's and the
    // two before it are marked as claimed.
    day->GetComponent<DailyPrizeItem>()->Setup(Format(App::T("day_x"), i + 1), days[i], i == today, i < today);
    // The template may be inactive by now, and its copy with it.
    day->SetActive(true);
  }
}

void PopupDailyPrize::OnPopupPanelButtonClick(const std::string&, const Ref<PopupButton>&) {
  // With nothing due the callback runs at once, so the button still closes the popup.
  App::DailyPrizes()->Claim(Owned(this, [this] {
    if (PopupManager::Instance()) Done(onHidden_);
  }));
}

}  // namespace tidemates
