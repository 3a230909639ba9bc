/*
 * Passes taps on the dimming layer to the popup manager, which picks the popup to close, and keeps
 * the blocking state in the canvas group alone.
 */
#include "core/popups/popup_background.h"

#include "core/popups/popup_manager.h"
#include "engine/ui/canvas_group.h"

namespace tidemates {

REGISTER_COMPONENT(PopupBackground);

void PopupBackground::Describe(Schema<PopupBackground>& schema) {
  schema.Field("canvasGroup", &PopupBackground::canvasGroup_).Required();
}

bool PopupBackground::Blocking() const { return canvasGroup_->BlocksRaycasts(); }

void PopupBackground::SetBlocking(bool blocking) { canvasGroup_->SetBlocksRaycasts(blocking); }

void PopupBackground::OnPointerClick(const PointerEvent&) { PopupManager::Instance()->CloseFront(); }

}  // namespace tidemates
