/*
 * Fills one panel with a notice, shows it, and on closing tells the entertainment meter and runs
 * the callbacks gathered meanwhile. Both kinds of notice go through Present, and Hide ends them.
 */
#include "story/stage/popup_out_fit_alert.h"

#include "economy/meter/entertainment_ui_handler.h"
#include "engine/ui/label.h"
#include "story/stage/stage_helpers.h"

namespace tidemates {

REGISTER_COMPONENT(PopupOutFitAlert);

void PopupOutFitAlert::Describe(Schema<PopupOutFitAlert>& schema) {
  schema.Base<Popup>();
  schema.Field("background", &PopupOutFitAlert::background_).Required();
  schema.Field("panel", &PopupOutFitAlert::panel_).Required();
  schema.Field("body", &PopupOutFitAlert::body_).Required();
  schema.Field("ok", &PopupOutFitAlert::ok_).Required();
  schema.Method("OnOkButtonClick", &PopupOutFitAlert::OnOkButtonClick);
}

void PopupOutFitAlert::OnCreated() {
  // The first one created keeps the place; a later one does not replace it.
  if (!Instance) Instance = this;
}

void PopupOutFitAlert::Present(const std::string& body, const std::string& ok, float body_y) {
  isVisible_ = true;
  background_->SetActive(true);
  panel_->SetActive(true);
  body_->SetText(body);
  body_->Object()->SetAnchoredPosition({0, body_y});
  ok_->SetText(ok);
}

void PopupOutFitAlert::ShowFreeOutfitAlret() {
  Present(TextOr("PremiumOutfitInfo", "Premium challenge outfits unlock extra narrative content!"),
          TextOr("TryFreeOutfit", "Try this one for <size=36><b>FREE!</size>"), -11);
}

void PopupOutFitAlert::ShowEMPointAlert(const std::string& info, Action callback) {
  // Callbacks pile up: if two notices with callbacks are shown before one Hide, both callbacks run
  // then, in that order.
  if (callback) callbacks_.push_back(std::move(callback));
  Present(info, "", -40);
}

void PopupOutFitAlert::Hide() {
  background_->SetActive(false);
  panel_->SetActive(false);
  // The check keeps a Hide on a closed panel from completing the meter's actions again.
  if (isVisible_ && EntertainmentUIHandler::instance) EntertainmentUIHandler::instance->CompleteActions();
  // Cleared before the callbacks run, since one that shows a new notice sets it to true again.
  isVisible_ = false;
  // A callback may show the next notice.
  for (const Action& callback : std::exchange(callbacks_, {})) callback();
}

}  // namespace tidemates
