// A developer's form that schedules one local notification.
#pragma once

#include <string>

#include "core/popups/popup.h"

namespace tidemates {

class TextField;

class PopupTestNotifications : public Popup {
 public:
  static constexpr char TemplateName[] = "PopupTestNotifications";

  static void Describe(Schema<PopupTestNotifications>& schema);
  static Ref<PopupTestNotifications> Show(Action on_close = {});

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"send", "close"}; }

 private:
  // 0 for a text that is no whole number.
  void SetDelay(const std::string& text);
  // Also shows the number that was understood.
  void ValidateDelay(const std::string& text);
  void SetTitle(const std::string& text) { title_ = text; }
  void SetBody(const std::string& text) { body_ = text; }

  int delay_ = 0;  // seconds
  std::string title_;
  std::string body_;
  Ref<TextField> delayInputField_;
  Action onClose_;
};

}  // namespace tidemates
