/*
 * Runs a static queue of progress toasts, with one on screen at a time. Show appends an entry, and
 * CheckNextQuest builds a toast for the oldest one unless another is already up. The toast fills
 * itself from that entry, moves below the balance counters it would cover, and animates its bar
 * from the old value to the new. The entry stays at the head of the queue until QuestEnd removes
 * it, since AnimateProgressBar reads it from there; QuestEnd then brings up the next.
 */
#include "economy/quests/popup_quest.h"

#include "core/popups/popup_manager.h"
#include "economy/counters/gems_label.h"
#include "economy/counters/lives_mark.h"
#include "economy/quests/quest_display.h"
#include "engine/anim/tween.h"
#include "engine/base/unicode.h"
#include "engine/scene/scenes.h"
#include "engine/ui/effects.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "integrations/analytics/analytics.h"
#include "integrations/attribution/apps_flyer_wrapper.h"

namespace tidemates {
namespace {

// Edges that only touch do not overlap. KeepClearOfBalances relies on this: it leaves the band's
// top exactly at a counter's bottom, which must not count as covered on the next pass.
bool Overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

void ReportCompletion(const Quest::QuestStatusInfo& status) {
  const auto gems = std::ranges::find(status.rewards, GameItemType::gems, &GameItem::type);
  Analytics::Send_QuestCompleted(gems == status.rewards.end() ? 0 : gems->quantity);
  AppsFlyerWrapper::Send_QuestCompleted(status.strCategory);
}

}  // namespace

REGISTER_COMPONENT(PopUpQuest);

void PopUpQuest::Describe(Schema<PopUpQuest>& schema) {
  schema.Base<Popup>();
  schema.Field("title", &PopUpQuest::title_).Required();
  schema.Field("progressText", &PopUpQuest::progressText_).Required();
  schema.Field("icon", &PopUpQuest::icon_).Required();
  schema.Field("progressBar", &PopUpQuest::progressBar_).Required();
  schema.Field("progressAnimDuration", &PopUpQuest::progressAnimDuration_);
  schema.Field("completedColors", &PopUpQuest::completedColors_).Required();
  schema.Field("fillGradient", &PopUpQuest::fillGradient_).Required();
  schema.Field("oneStepRectText", &PopUpQuest::oneStepRectText_).Required();
  schema.Field("completedIcon", &PopUpQuest::completedIcon_).Required();
  schema.Field("band", &PopUpQuest::band_).Required();
  // The clips call these two by name, so a rename here must be made in the clips too.
  schema.Method("AnimateProgressBar", &PopUpQuest::AnimateProgressBar);
  schema.Method("QuestEnd", &PopUpQuest::QuestEnd);
}

void PopUpQuest::Show(int from, int to, const Quest::QuestStatusInfo& info) {
  questsLeft.push_back({info, from, to});
  CheckNextQuest();
}

void PopUpQuest::CheckNextQuest() {
  if (currentPopup || questsLeft.empty()) return;
  currentPopup = PopupManager::Create<PopUpQuest>("PopupQuest");
  const Ref<PopupManager> manager = PopupManager::Instance();
  // Comes before KeepClearOfBalances, whose world rectangles depend on the parent.
  currentPopup->Object()->SetParent(manager->OverlayTransform());
  manager->ShowCallback(currentPopup);
  currentPopup->Initialize(currentQuest());
  currentPopup->KeepClearOfBalances();
}

void PopUpQuest::Initialize(const PopupData& quest) {
  const Quest::QuestStatusInfo& status = quest.questStatus;
  ShowQuestIcon(*icon_, status);
  title_->SetText(Unicode::ToUpper(status.GetTitle()));
  progressText_->SetText(QuestProgressText(quest.fromVal, status.require));
  progressBar_->SetMaxValue(static_cast<float>(status.require));
  progressBar_->SetValue(static_cast<float>(quest.fromVal));
  if (status.require <= 1) {
    SetActive(progressBar_, false);
    title_->Object()->SetPlacement(oneStepRectText_->GetPlacement());
  }
  anim_ = GetComponent<ClipPlayer>();
  // Reported when the toast comes up, not when the count is saved, so a completion that waits in
  // the queue is reported at its turn.
  if (quest.Completes()) ReportCompletion(status);
}

// A screen that asks for gems or tickets shows their balances beside the price, and the toast leaves them in sight.
void PopUpQuest::KeepClearOfBalances() {
  std::vector<Ref<SceneObject>> balances;
  for (const auto& counter : Scenes::FindAll<GemsLabel>()) balances.push_back(counter->Object());
  for (const auto& counter : Scenes::FindAll<LivesMark>()) balances.push_back(counter->Object());
  // Each pass goes below what the band covers where it stands, and may meet what stands lower.
  for (std::size_t pass = 0; pass <= balances.size(); ++pass) {
    // Read again on each pass, as the last one may have moved the band.
    const Rect band = band_->WorldRect();
    std::optional<float> lowest;
    for (const Ref<SceneObject>& balance : balances) {
      // The ticket counter's timer hangs below it.
      std::vector<Ref<SceneObject>> parts = balance->Children();
      parts.push_back(balance);
      for (const Ref<SceneObject>& part : parts) {
        if (!part->ActiveInHierarchy() || !Overlap(part->WorldRect(), band)) continue;
        lowest = std::min(lowest.value_or(band.max.y), part->WorldRect().min.y);
      }
    }
    if (!lowest) return;
    // Turns a world distance into units of the anchored position: with the band's top at 100, the
    // lowest covered bottom at 80 and a vertical scale of 2, the band goes down by 20 / 2 = 10.
    const float units = (band.max.y - *lowest) / band_->LocalToWorld().y.y;
    band_->SetAnchoredPosition(band_->AnchoredPosition() - Vec2(0, units));
  }
}

// Takes the entry by value: the routine runs on over many frames and must not hold a reference
// into the queue.
Routine PopUpQuest::CR_AnimateProgressBar(PopupData quest) {
  // The bar moves smoothly, but the text changes once, past the halfway point. From 2 to 5 of 10,
  // a part of 0.4 puts the bar at 3.2 while the text still gives 2.
  const auto show = [&](float part) {
    progressBar_->SetValue(std::lerp(static_cast<float>(quest.fromVal), static_cast<float>(quest.toVal), part));
    if (part > 0.5f) progressText_->SetText(QuestProgressText(quest.toVal, quest.questStatus.require));
  };
  for (Seconds elapsed{}; elapsed < progressAnimDuration_; elapsed += Time::Delta()) {
    show(static_cast<float>(elapsed / progressAnimDuration_));
    co_await EndOfFrame();
  }
  // The loop ends before the part reaches 1, and a duration of zero skips it altogether, so the
  // final value is set here.
  show(1);

  if (quest.Completes()) Celebrate();
  co_await Wait(quest.Completes() ? 1.5s : 1.0s);
  anim_->Play("PopUpQuestOut");
}

// Needs at least two entries in `completedColors`, as `at` throws on a shorter list. The shine is
// optional.
void PopUpQuest::Celebrate() {
  completedIcon_->SetActive(true);
  fillGradient_->SetColors(completedColors_.at(0), completedColors_.at(1));
  if (const auto shine = fillGradient_->GetComponent<Shine>()) shine->Play();
  ScaleTo(completedIcon_, 1, 0.2s);
  PunchScale(icon_->Object(), 0.2f, 0.2s, 0, 0.1f);
}

void PopUpQuest::QuestEnd() {
  // A toast that is not the current one must not remove the current one's entry.
  if (currentPopup.Get() != this) return;
  // The reference and the entry both go before CheckNextQuest, which would otherwise return at
  // once or show the same quest again.
  currentPopup = nullptr;
  questsLeft.pop_front();
  Destroy(Object());
  const Ref<PopupManager> manager = PopupManager::Instance();
  manager->HideCallback(manager->FrontPopup());
  CheckNextQuest();
}

}  // namespace tidemates
