/*
 * Shows one tip as a popup: Show sets its text and place and stores what closing has to do, and a
 * button click passes that on to Done.
 */
#include "home/tutorial/popup_ftue.h"

#include "core/app/app.h"
#include "core/popups/popup_manager.h"
#include "engine/ui/label.h"
#include "home/tutorial/ftue.h"

namespace tidemates {

REGISTER_COMPONENT(PopupFTUE);

void PopupFTUE::Describe(Schema<PopupFTUE>& schema) {
  schema.Base<Popup>();
  schema.Field("body", &PopupFTUE::body_).Required();
  schema.Field("panel", &PopupFTUE::panel_).Required();
  schema.Field("positions", &PopupFTUE::positions_);
}

void PopupFTUE::Show(int step, Action on_close) {
  if (step <= 0) return FTUE::ClearSteps();
  const auto popup = PopupManager::Create<PopupFTUE>("PopupFTUE");
  if (!popup) return;
  popup->body_->SetText(App::T(fmt::format("FTUE_Step_{:02}", step)));
  // Step 2 takes the place at index 1. A step beyond the list leaves the panel where it is.
  if (step <= std::ssize(popup->positions_)) {
    const Ref<SceneObject> place = popup->positions_[step - 1];
    popup->panel_->SetAnchors(place->AnchorMin(), place->AnchorMax());
    popup->panel_->SetPivot(place->Pivot());
    popup->panel_->SetAnchoredPosition(place->AnchoredPosition());
  }
  popup->onClose_ = [on_close = std::move(on_close)] {
    if (on_close) on_close();
    FTUE::AddStep();
  };
  PopupManager::Instance()->Show(popup);
}

void PopupFTUE::OnPopupPanelButtonClick(const std::string&, const Ref<PopupButton>&) {
  // Emptying onClose_ as it is handed over means that a second click cannot count the tip twice.
  Done(std::exchange(onClose_, {}));
}

}  // namespace tidemates
