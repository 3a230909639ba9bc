/*
 * Creates a waiting popup, sets its title and close action before showing it, and returns it so
 * that the caller can retitle or hide it; the result is null when the popup could not be created.
 */
#include "core/popups/popup_spinner.h"

#include "core/popups/popup_manager.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(PopupSpinner);

void PopupSpinner::Describe(Schema<PopupSpinner>& schema) {
  schema.Base<Popup>();
  schema.Field("titleLabel", &PopupSpinner::titleLabel_).Required();
}

Ref<PopupSpinner> PopupSpinner::Show(const std::string& title, Action on_close) {
  auto popup = PopupManager::Create<PopupSpinner>(TemplateName);
  if (!popup) return nullptr;
  popup->Initialize(title);
  popup->onClose = std::move(on_close);
  PopupManager::Instance()->Show(popup);
  return popup;
}

void PopupSpinner::Initialize(const std::string& title) { titleLabel_->SetText(title); }

}  // namespace tidemates
