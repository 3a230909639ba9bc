/*
 * Shows the current book's entertainment points as a number, a bar and a stage of the eye.
 * RefreshUI reads the points and keeps them. UpdateFillAnim plays the stage for the kept number
 * without reading it again, so it has to follow RefreshUI.
 */
#include "economy/meter/hw_eye.h"

#include "core/app/app.h"
#include "core/state/game.h"
#include "economy/meter/eye_stages.h"
#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(HWeye);

void HWeye::Describe(Schema<HWeye>& schema) {
  schema.Base<Popup>();
  schema.Field("progeressText", &HWeye::progeressText_).Required();
  schema.Field("progressFill", &HWeye::progressFill_).Required();
  schema.Field("maxETpoints", &HWeye::maxETpoints_);
  schema.Field("eyeAnimation", &HWeye::eyeAnimation_).Required();
  schema.Method("ShowPopup", &HWeye::ShowPopup);
  schema.Method("RefreshUI", &HWeye::RefreshUI);
  schema.Method("UpdateFillAnim", &HWeye::UpdateFillAnim);
}

void HWeye::RefreshUI() {
  curETpoints_ = App::Game()->GetEntertainmentPointsForEpisode(App::Book());
  progeressText_->SetText(fmt::format("{}/{}", curETpoints_, maxETpoints_));
  progressFill_->SetFillAmount(static_cast<float>(curETpoints_) / static_cast<float>(maxETpoints_));
}

void HWeye::UpdateFillAnim() { StartRoutine(ShowAnimation(false, EyeStage(curETpoints_))); }

Routine HWeye::ShowAnimation(bool with_animation, std::string_view state) {
  Log::Info("ShowAnimation >>{} {}", state, with_animation);
  // Without points the state is empty and the animator is switched off at once; otherwise it first
  // runs for two seconds. Three points play "Fill_Level_03".
  if (!state.empty()) {
    eyeAnimation_->SetEnabled(true);
    eyeAnimation_->PlayFrom(state, with_animation ? 0 : 0.01f);
    co_await Wait(2s);
  }
  eyeAnimation_->SetEnabled(false);
}

}  // namespace tidemates
