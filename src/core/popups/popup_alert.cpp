#include "core/popups/popup_alert.h"

#include "core/popups/popup_manager.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(PopupAlert);

void PopupAlert::Describe(Schema<PopupAlert>& schema) {
  schema.Base<Popup>();
  schema.Field("title", &PopupAlert::title_).Required();
  schema.Field("body", &PopupAlert::body_).Required();
  schema.Field("ok", &PopupAlert::ok_);
}

Ref<PopupAlert> PopupAlert::ShowLiteral(const std::string& title, const std::string& body, Action on_close) {
  const auto popup = PopupManager::Create<PopupAlert>(TemplateName);
  if (!popup) return nullptr;
  popup->title_->SetText(title);
  popup->body_->SetText(body);
  popup->onClose = std::move(on_close);
  PopupManager::Instance()->Show(popup);
  return popup;
}

}  // namespace tidemates
