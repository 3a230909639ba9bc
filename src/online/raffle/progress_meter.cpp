/*
 * Draws a goal's progress: a bar filled to a fraction from 0 to 1, marks placed along it on the
 * same scale, and a counter. ProgressBoxUI makes the marks from a template and ties each to its
 * meter, which turns the mark's phase into a world position. RaffleProgressMeterItem switches a
 * mark between two looks by making one canvas group opaque and the other clear.
 */
#include "online/raffle/progress_meter.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace tidemates {
namespace UI {

REGISTER_COMPONENT(ProgressMeterUI);
REGISTER_COMPONENT(ProgressMeterItem);

void ProgressMeterUI::Describe(Schema<ProgressMeterUI>& schema) {
  schema.Field("progressBar", &ProgressMeterUI::progressBar_).Required();
}

void ProgressMeterUI::SetProgress(float progress) {
  progress_ = std::clamp(progress, 0.0f, 1.0f);
  progressBar_->SetFillAmount(progress_);
}

// fill_percent is a fraction: 0.25 fills a quarter of the bar, and 25 is clamped to a full one.
// Tweens already on the bar are completed first, so that two do not fight over the fill.
// Progress() keeps its old value until the wait is over and SetProgress stores the new one, just
// before on_done.
Routine ProgressMeterUI::AnimateFill(float fill_percent, Seconds duration, Action on_done) {
  CompleteTweens(progressBar_);
  TweenProperty(progressBar_, &Image::FillAmount, &Image::SetFillAmount, std::clamp(fill_percent, 0.0f, 1.0f),
                duration);
  if (duration > 0s) co_await Wait(duration);
  SetProgress(fill_percent);
  if (on_done) on_done();
}

// On a bar from x = 100 to x = 300, a phase of 0.25 gives x = 150; phases outside 0 to 1 land on
// the nearer end.
Vec2 ProgressMeterUI::PhaseToPosition(float phase) const {
  const Rect box = GetBounds(progressBar_->ObjectRef());
  return glm::mix(BoundsLeft(box), BoundsRight(box), std::clamp(phase, 0.0f, 1.0f));
}

// Needs SetMeter first. phase_ keeps the raw value while the position is clamped, and the mark is
// placed once: it does not follow a bar that moves later.
void ProgressMeterItem::SetPhase(float phase) {
  phase_ = phase;
  Object()->SetWorldPosition(meter_->PhaseToPosition(phase));
}

}  // namespace UI

REGISTER_COMPONENT(ProgressBoxUI);
REGISTER_COMPONENT(RaffleProgressMeterItem);

void ProgressBoxUI::Describe(Schema<ProgressBoxUI>& schema) {
  schema.Field("meter", &ProgressBoxUI::meter_).Required();
  schema.Field("meterItemTemplate", &ProgressBoxUI::meterItemTemplate_).Required();
  schema.Field("meterItemsContainer", &ProgressBoxUI::meterItemsContainer_).Required();
  schema.Field("counterLabel", &ProgressBoxUI::counterLabel_).Required();
}

void ProgressBoxUI::SetCollected(std::int64_t collected) { counterLabel_->SetText(std::to_string(collected)); }

void ProgressBoxUI::DestroyMeterItems() {
  DestroyChildren(meterItemsContainer_);
  meterItems_.clear();
}

Ref<UI::ProgressMeterItem> ProgressBoxUI::CreateMeterItem(float phase, int threshold) {
  const Ref<UI::ProgressMeterItem> item = Instantiate(meterItemTemplate_, meterItemsContainer_);
  item->SetMeter(meter_);
  item->SetPhase(phase);
  // The template may lack a Goal child or its label; the mark then shows no threshold.
  if (const Ref<SceneObject> goal = item->Object()->Find("Goal")) {
    if (const Ref<Label> label = goal->GetComponentInChildren<Label>()) label->SetText(std::to_string(threshold));
  }
  return meterItems_.emplace_back(item);
}

void RaffleProgressMeterItem::Describe(Schema<RaffleProgressMeterItem>& schema) {
  schema.Field("itemGroup", &RaffleProgressMeterItem::itemGroup_).Required();
  schema.Field("collectedGroup", &RaffleProgressMeterItem::collectedGroup_).Required();
  schema.Field("counterLabel", &RaffleProgressMeterItem::counterLabel_).Required();
  schema.Field("iconImage", &RaffleProgressMeterItem::iconImage_).Required();
  schema.Field("punch", &RaffleProgressMeterItem::punch_);
  schema.Field("punchDuration", &RaffleProgressMeterItem::punchDuration_);
  schema.Field("punchVibrato", &RaffleProgressMeterItem::punchVibrato_);
  schema.Field("punchElasticity", &RaffleProgressMeterItem::punchElasticity_);
  schema.Field("punchEase", &RaffleProgressMeterItem::punchEase_);
}

std::string RaffleProgressMeterItem::LabelText() const { return counterLabel_->Text(); }

void RaffleProgressMeterItem::SetLabelText(const std::string& text) { counterLabel_->SetText(text); }

// A running punch is completed first, since its fade would otherwise go on writing the alpha set
// here.
void RaffleProgressMeterItem::SetCollected(bool collected) {
  collectTween_.Complete();
  collectedGroup_->SetAlpha(collected ? 1 : 0);
  itemGroup_->SetAlpha(collected ? 0 : 1);
}

void RaffleProgressMeterItem::Collect() {
  SetCollected(true);
  const Ref<SceneObject> look = collectedGroup_->Object();
  look->SetRotation(0);
  collectTween_ =
      Sequence(this)
          .Append(PunchScale(look, punch_, punchDuration_, punchVibrato_, punchElasticity_).WithEase(punchEase_))
          .Append(FadeTo(collectedGroup_, 1, 0.15s));
}

void RaffleProgressMeterItem::Uncollect() {
  SetCollected(false);
  collectedGroup_->Object()->SetRotation(0);
}

}  // namespace tidemates
