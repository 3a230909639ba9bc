/*
 * Glides one speaker's object between poses: rest, the close view's two markers and the diary
 * room's close-up. The rest pose is taken on creation and the duration comes with `Init`. Every
 * move goes through `Glide`, which drops the one before it, so the latest request wins.
 */
#include "story/stage/switch_view_transition.h"

#include "engine/anim/tween.h"
#include "story/player/narrative_canvas.h"
#include "story/player/narrative_dialog_group.h"
#include "story/stage/diary_room_controller.h"
#include "story/stage/scene_layout.h"

namespace tidemates {
namespace {

Tween Glide(const Ref<SceneObject>& object, Vec2 position, Vec2 scale, Seconds duration) {
  KillTweens(object);
  MoveTo(object, position, duration);
  // The scale tween stands for the pair, as both last equally long; a completion handler on it
  // runs when the move is due to end too.
  return ScaleTo(object, scale, duration);
}

}  // namespace

REGISTER_COMPONENT(SwitchViewTransition);

void SwitchViewTransition::Describe(Schema<SwitchViewTransition>& schema) {
  schema.Field("objective", &SwitchViewTransition::objective_).Required();
  schema.Field("focusTransform", &SwitchViewTransition::focusTransform_);
  schema.Field("outOfFocusTransform", &SwitchViewTransition::outOfFocusTransform_);
}

// By the time of `Init` a diary room may already have moved the objective.
void SwitchViewTransition::OnCreated() {
  startPosition_ = objective_->AnchoredPosition();
  startScale_ = objective_->Scale();
}

void SwitchViewTransition::Init(Seconds duration) {
  duration_ = duration;
  initialized_ = true;
}

void SwitchViewTransition::StartTransition(bool zoom_in) {
  if (!zoom_in) {
    Glide(objective_, startPosition_, startScale_, duration_);
    return;
  }
  // Zooming in works on the player's group, whatever slot it is called for, and needs a
  // `DiaryRoomController` there. The custom scene starts when the glide has completed.
  const Ref<NarrativeCanvas> canvas = NarrativeCanvas::GetInstance();
  canvas->groupPlayer->GetComponent<DiaryRoomController>()->ShowCloseUpText();
  Glide(objective_, DiaryRoomController::CloseUpPosition(), DiaryRoomController::kCloseUpScale, duration_)
      .OnComplete(canvas, [canvas] { IsCustomScene_Command(*canvas, "diary_room"); });
  Log::Info("****StartTransition{}", duration_.count());
}

// Needs both markers, though the schema leaves them optional: the controller gives focus moves to
// the player and the tidemates alone, not to the narrator or the off-screen voices.
void SwitchViewTransition::StartFocusTranstition(bool focus) {
  Glide(objective_, GetInfo(focus).position, focusTransform_->Scale(), duration_);
}

SwitchViewTransition::Info SwitchViewTransition::GetInfo(bool focus) const {
  if (focus) return {objective_, focusTransform_->AnchoredPosition(), focusTransform_->Scale()};
  return {objective_, outOfFocusTransform_->AnchoredPosition(), startScale_};
}

void SwitchViewTransition::FinishNow() {
  if (!IsTweening(objective_)) return CompleteTweens(objective_);
  // Does not block the caller; it looks again every half second while a tween runs.
  CallAfter(this, 0.5s, [this] { FinishNow(); });
}

}  // namespace tidemates
