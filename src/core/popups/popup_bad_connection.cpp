#include "core/popups/popup_bad_connection.h"

#include "core/popups/popup_manager.h"
#include "engine/ui/label.h"

// Incomplete: not yet tied to the language table and the player state.

namespace tidemates {

REGISTER_COMPONENT(PopupBadConnection);

void PopupBadConnection::Describe(Schema<PopupBadConnection>& schema) {
  schema.Base<Popup>();
  schema.Field("title", &PopupBadConnection::title_).Required();
  schema.Field("body", &PopupBadConnection::body_).Required();
  schema.Field("ok", &PopupBadConnection::ok_);
  schema.Field("weak", &PopupBadConnection::weak_).Required();
}

Ref<PopupBadConnection> PopupBadConnection::ShowLiteral(const std::string& title, const std::string& body,
                                                        Action on_close) {
  const auto popup = PopupManager::Create<PopupBadConnection>(TemplateName);
  if (!popup) return nullptr;
  popup->title_->SetText(title);
  popup->body_->SetText(body);
  popup->onClose = std::move(on_close);
  PopupManager::Instance()->Show(popup);
  return popup;
}

void PopupBadConnection::Update() {}

}  // namespace tidemates
