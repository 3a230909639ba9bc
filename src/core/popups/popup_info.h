// A message with one button.
#pragma once

#include "core/popups/popup.h"

namespace tidemates {

class Label;

class PopupInfo : public Popup {
 public:
  static void Describe(Schema<PopupInfo>& schema);

  // `title`, `body` and `ok` are text keys; `param_body` fills the body's "{0}". The button runs `on_ok`, or
  // `on_close` without one; closing in any other way runs `on_close`.
  static void Show(const std::string& title, const std::string& body, Action on_close = {},
                   const std::string& param_body = {}, const std::string& ok = {}, Action on_ok = {});
  // The same with title and body as they stand.
  static Ref<PopupInfo> ShowLiteral(const std::string& title, const std::string& body, Action on_close = {},
                                    const std::string& param_body = {}, const std::string& ok = {}, Action on_ok = {});
  // The same, drawn by another popup template that holds this component, such as "PopupOffline".
  static Ref<PopupInfo> ShowLiteralIn(std::string_view template_name, const std::string& title,
                                      const std::string& body);

  void Hide() { Done(std::exchange(onClose_, {})); }
  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"ok", "close"}; }

 private:
  static Ref<PopupInfo> Fill(Ref<PopupInfo> popup, const std::string& title, const std::string& body, Action on_close,
                             const std::string& param_body, const std::string& ok, Action on_ok);

  Ref<Label> title_;
  Ref<Label> body_;
  Ref<Label> ok_;
  Action onClose_;
  Action onOK_;
};

}  // namespace tidemates
