/*
 * Switches between children by index, fades cards and slides tab pages in. IsolateChildObject
 * polls its public index, while UITabContent merely raises events, which UITabContentAnimator
 * turns into opacity, touch blocking and movement. The animator hides its page at creation and
 * listens only while enabled.
 */
#include "core/widgets/pages.h"

#include "engine/anim/tween.h"
#include "engine/ui/canvas_group.h"

namespace tidemates {

REGISTER_COMPONENT(IsolateChildObject);
REGISTER_COMPONENT(UIContentCard);
REGISTER_COMPONENT(UITabContent);
REGISTER_COMPONENT(UITabContentAnimator);

void IsolateChildObject::Describe(Schema<IsolateChildObject>& schema) {
  schema.Field("targetChildIndex", &IsolateChildObject::targetChildIndex);
  schema.Method("SetActiveChild", &IsolateChildObject::SetActiveChild);
}

void IsolateChildObject::SetActiveChild(int index) {
  // Update compares this with the target, so a direct call lasts only if the target agrees: with
  // targetChildIndex at 0, SetActiveChild(2) is undone by the next Update.
  currentChildIndex_ = index;
  int place = 0;
  for (const auto& child : Object()->Children()) child->SetActive(place++ == index);
}

void IsolateChildObject::Update() {
  // With four children, 9 becomes 3 and -2 becomes 0. With none the result is -1, which matches no
  // child; std::clamp would be undefined there, its upper bound being below the lower.
  targetChildIndex = std::min(std::max(targetChildIndex, 0), Object()->ChildCount() - 1);
  if (targetChildIndex != currentChildIndex_) SetActiveChild(targetChildIndex);
}

void UIContentCard::Describe(Schema<UIContentCard>& schema) {
  schema.Field("autoShow", &UIContentCard::autoShow_);
  schema.Field("canvasGroup", &UIContentCard::canvasGroup_);
  schema.Method("Show", &UIContentCard::Show);
  schema.Method("Hide", &UIContentCard::Hide);
}

void UIContentCard::OnCreated() {
  if (!canvasGroup_) canvasGroup_ = GetComponent<CanvasGroup>();
}

void UIContentCard::OnEnabled() {
  if (!autoShow_ || !canvasGroup_) return;
  // Each enabling fades in from nothing, whatever opacity the card was left with.
  canvasGroup_->SetAlpha(0);
  Show();
}

void UIContentCard::Fade(float alpha, Seconds duration, Ease ease) {
  if (!canvasGroup_) return;
  // A Hide soon after a Show would otherwise leave two tweens pulling the same opacity in opposite
  // directions.
  KillTweens(canvasGroup_);
  FadeTo(canvasGroup_, alpha, duration).WithEase(ease);
}

void UITabContent::Describe(Schema<UITabContent>& schema) {
  schema.Field("Selected", &UITabContent::Selected, &BoundEvent<>::bindings);
  schema.Field("Deselected", &UITabContent::Deselected, &BoundEvent<>::bindings);
  schema.Method("Select", &UITabContent::Select);
  schema.Method("Deselect", &UITabContent::Deselect);
}

void UITabContentAnimator::Describe(Schema<UITabContentAnimator>& schema) {
  schema.Field("canvasGroup", &UITabContentAnimator::canvasGroup_);
  schema.Field("contentTab", &UITabContentAnimator::contentTab_);
  schema.Field("enterCurve", &UITabContentAnimator::enterCurve_);
  schema.Field("enterDisplacement", &UITabContentAnimator::enterDisplacement_);
  schema.Field("enterDuration", &UITabContentAnimator::enterDuration_);
}

void UITabContentAnimator::OnCreated() {
  // Both lookups come before the call to OnDeselected, which uses the canvas group at once.
  if (!canvasGroup_) canvasGroup_ = GetComponent<CanvasGroup>();
  if (!contentTab_) contentTab_ = GetComponent<UITabContent>();
  // The tab may have been created, and have said so, before this listens.
  OnDeselected();
}

void UITabContentAnimator::OnEnabled() {
  contentTab_->Selected.Subscribe(this, &UITabContentAnimator::OnSelected);
  contentTab_->Deselected.Subscribe(this, &UITabContentAnimator::OnDeselected);
}

void UITabContentAnimator::OnDisabled() {
  if (!contentTab_) return;
  contentTab_->Selected.Unsubscribe(this);
  contentTab_->Deselected.Unsubscribe(this);
}

void UITabContentAnimator::OnSelected() {
  // This must precede the slide: SetShown kills the tweens on the same object and would end a
  // slide that had just begun.
  SetShown(true);
  MoveTo(canvasGroup_->Object(), {}, enterDuration_).From(enterDisplacement_).WithEase(enterCurve_);
}

void UITabContentAnimator::SetShown(bool shown) {
  // Also stops an entry slide that is still running when the tab is deselected.
  KillTweens(canvasGroup_->Object());
  canvasGroup_->SetAlpha(shown ? 1 : 0);
  canvasGroup_->SetBlocksRaycasts(shown);
}

}  // namespace tidemates
