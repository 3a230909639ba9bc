/*
 * Takes a delay, a title and a text from a form and schedules them through
 * LocalNotification::Send, the call the real reminders use. The field handlers keep the input in
 * members until a button is pressed.
 */
#include "integrations/notifications/popup_test_notifications.h"

#include "core/popups/popup_manager.h"
#include "engine/base/strings.h"
#include "engine/ui/text_field.h"
#include "integrations/notifications/local_notification.h"

namespace tidemates {

REGISTER_COMPONENT(PopupTestNotifications);

void PopupTestNotifications::Describe(Schema<PopupTestNotifications>& schema) {
  schema.Base<Popup>();
  schema.Field("delayInputField", &PopupTestNotifications::delayInputField_).Required();
  schema.Method("SetDelay", &PopupTestNotifications::SetDelay);
  schema.Method("ValidateDelay", &PopupTestNotifications::ValidateDelay);
  schema.Method("SetTitle", &PopupTestNotifications::SetTitle);
  schema.Method("SetBody", &PopupTestNotifications::SetBody);
}

Ref<PopupTestNotifications> PopupTestNotifications::Show(Action on_close) {
  auto popup = PopupManager::Create<PopupTestNotifications>(TemplateName);
  // Without a popup the caller gets null, and on_close is never called.
  if (!popup) return nullptr;
  popup->onClose_ = std::move(on_close);
  PopupManager::Instance()->Show(popup);
  return popup;
}

void PopupTestNotifications::SetDelay(const std::string& text) { delay_ = ParseInt(text).value_or(0); }

void PopupTestNotifications::ValidateDelay(const std::string& text) {
  SetDelay(text);
  // Writes the number back without raising the field's change event, which could call a handler
  // again. "abc" turns into "0".
  delayInputField_->SetTextWithoutNotify(std::to_string(delay_));
}

void PopupTestNotifications::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  const std::string key = ButtonKey(button_tag);
  if (key == "send") {
    Log::Info("Test notification in {} s: {} / {}", delay_, title_, body_);
    LocalNotification::Send(delay_, title_, body_);
  }
  // Sending closes the form as well. Any other button leaves it open.
  if (key == "send" || key == "close") Done(onClose_);
}

}  // namespace tidemates
