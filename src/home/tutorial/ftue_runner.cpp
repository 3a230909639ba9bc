/*
 * Runs a guided tour as a chain of steps, each holding a reference to the next. An event or a
 * click leads a step to AdvanceStep, which marks it completed, starts the next one and then hides
 * its own object. The select step ends when the hub opens. The restart step changes tips when the
 * hub closes, and ends on a click.
 */
#include "home/tutorial/ftue_runner.h"

#include "core/app/app.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "core/widgets/modal_layer.h"
#include "engine/anim/clip_player.h"
#include "engine/anim/tween.h"
#include "engine/ui/image.h"

namespace tidemates {

REGISTER_COMPONENT(FTUE_Runner);
REGISTER_COMPONENT(FTUE_HUBSelect);
REGISTER_COMPONENT(FTUE_HUBRestart);

void FTUE_Runner::Describe(Schema<FTUE_Runner>& schema) {
  schema.Field("nextStep", &FTUE_Runner::nextStep_);
  schema.Field("background", &FTUE_Runner::background_);
}

bool FTUE_Runner::OnEvent(std::string_view key, std::string_view value) {
  Log::Info("<color=yellow>Received FTUEv2 Event:</color> Object:{} ({} - {})", Object()->Name(), key, value);
  return false;
}

void FTUE_Runner::FocusButton(const Ref<SceneObject>& object) {
  if (!object) return;
  object->SetActive(true);
  RaiseToModalLayer(object, 200);
}

// Removes the canvas but leaves the object active. Unlike FocusButton, it needs an object.
void FTUE_Runner::UnfocusButton(const Ref<SceneObject>& object) {
  if (const auto canvas = object->GetComponent<Canvas>()) DestroyComponent(canvas);
}

bool FTUE_Runner::AdvanceStep() {
  completed_ = true;
  // The last step has no next one and simply completes.
  if (nextStep_) nextStep_->OnStart();
  OnCompleted();
  return true;
}

void FTUE_Runner::DisableBackground() {
  if (background_) background_->SetAlpha(0);
}

void FTUE_Runner::FadeInBackground() {
  if (!background_) return;
  background_->SetEnabled(true);
  // Starts from 0 whatever the present alpha is, while FadeOutBackground starts from the present
  // one.
  FadeTo(background_, 0.75f, 0.5s).From(0.0f);
}

void FTUE_Runner::FadeOutBackground() {
  if (!background_) return;
  background_->SetEnabled(true);
  FadeTo(background_, 0.0f, 0.5s);
}

void FTUE_Runner::CloseTutorialTip(const Ref<SceneObject>& tip) {
  tip->GetComponent<ClipPlayer>()->Play("TutorialPanel_ScaleDown");
}

void FTUE_HUBSelect::Describe(Schema<FTUE_HUBSelect>& schema) {
  schema.Base<FTUE_Runner>();
  schema.Field("highlight", &FTUE_HUBSelect::highlight_).Required();
  schema.Field("tip", &FTUE_HUBSelect::tip_).Required();
  schema.Field("dayButton", &FTUE_HUBSelect::dayButton_).Required();
}

void FTUE_HUBSelect::OnStarted() {
  FocusButton(dayButton_);
  highlight_->SetActive(true);
  tip_->SetActive(true);
}

bool FTUE_HUBSelect::OnEvent(std::string_view key, std::string_view value) {
  // A step that is not active leaves the event alone.
  if (key != "HUB" || value != "open" || !ActiveAndEnabled()) return false;
  UnfocusButton(dayButton_);
  tip_->SetActive(false);
  highlight_->SetActive(false);
  return AdvanceStep();
}

void FTUE_HUBRestart::Describe(Schema<FTUE_HUBRestart>& schema) {
  schema.Base<FTUE_Runner>();
  schema.Field("resetTip1", &FTUE_HUBRestart::resetTip1_).Required();
  schema.Field("resetTip2", &FTUE_HUBRestart::resetTip2_).Required();
  schema.Field("uiCamera", &FTUE_HUBRestart::uiCamera_);
  schema.Method("OnPanelClick", &FTUE_HUBRestart::OnPanelClick);
}

bool FTUE_HUBRestart::OnStart() {
  // Set before the object is activated, so the step appears with the first tip alone.
  resetTip1_->SetActive(true);
  resetTip2_->SetActive(false);
  Object()->SetActive(true);
  return true;
}

bool FTUE_HUBRestart::OnEvent(std::string_view key, std::string_view value) {
  if (key != "HUB" || value != "close" || !ActiveAndEnabled()) return false;
  CloseTutorialTip(resetTip1_);
  if (const auto canvas = GetComponent<Canvas>()) canvas->SetCamera(uiCamera_);
  resetTip2_->SetActive(true);
  // The event is taken but the step goes on: OnPanelClick finishes it from the second tip.
  return true;
}

void FTUE_HUBRestart::OnPanelClick() {
  // Tested first, because closing the first tip only plays its clip and may leave it active.
  if (resetTip2_->ActiveSelf()) {
    // Further clicks during the closing wait must not finish the step twice.
    if (!finishing_.Running()) finishing_ = StartRoutine(CR_Finish());
  } else if (resetTip1_->ActiveSelf()) {
    PopupManager::Instance()->CloseFront();
  }
}

Routine FTUE_HUBRestart::CR_Finish() {
  FadeOutBackground();
  CloseTutorialTip(resetTip2_);
  // Stored before the wait, so the mark does not depend on the animation running to its end.
  App::Game()->SetFTUE_Restart(1);
  App::Game()->Save(true, true);
  // As long as the background's fade, since AdvanceStep hides the object.
  co_await Wait(0.5s);
  AdvanceStep();
}

}  // namespace tidemates
