/*
 * Fills a message popup and puts it on the stack. The three show functions all end in Fill, which
 * sets the labels and stores both callbacks before the manager shows the popup. A button press
 * later decides which callback is handed to Done.
 */
#include "core/popups/popup_info.h"

#include "core/app/app.h"
#include "core/popups/popup_manager.h"
#include "engine/base/format.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(PopupInfo);

void PopupInfo::Describe(Schema<PopupInfo>& schema) {
  schema.Base<Popup>();
  schema.Field("title", &PopupInfo::title_).Required();
  schema.Field("body", &PopupInfo::body_).Required();
  schema.Field("ok", &PopupInfo::ok_).Required();
}

void PopupInfo::Show(const std::string& title, const std::string& body, Action on_close, const std::string& param_body,
                     const std::string& ok, Action on_ok) {
  // Only title and body are translated here. The ok key is passed on untouched because Fill
  // translates it.
  ShowLiteral(App::T(title), App::T(body), std::move(on_close), param_body, ok, std::move(on_ok));
}

Ref<PopupInfo> PopupInfo::ShowLiteral(const std::string& title, const std::string& body, Action on_close,
                                      const std::string& param_body, const std::string& ok, Action on_ok) {
  return Fill(PopupManager::Create<PopupInfo>("PopupInfo"), title, body, std::move(on_close), param_body, ok,
              std::move(on_ok));
}

Ref<PopupInfo> PopupInfo::ShowLiteralIn(std::string_view template_name, const std::string& title,
                                        const std::string& body) {
  return Fill(PopupManager::Create<PopupInfo>(template_name), title, body, {}, {}, {}, {});
}

Ref<PopupInfo> PopupInfo::Fill(Ref<PopupInfo> popup, const std::string& title, const std::string& body, Action on_close,
                               const std::string& param_body, const std::string& ok, Action on_ok) {
  // When creation failed, nothing is shown and neither callback runs.
  if (!popup) return nullptr;
  popup->title_->SetText(title);
  // Without a parameter the body skips Format, so braces in it stay as written. With one, "Level
  // {0}" and "7" give "Level 7".
  popup->body_->SetText(param_body.empty() ? body : Format(body, param_body));
  popup->ok_->SetText(App::T(ok.empty() ? "ok" : ok));
  popup->onClose_ = std::move(on_close);
  popup->onOK_ = std::move(on_ok);
  PopupManager::Instance()->Show(popup);
  return popup;
}

void PopupInfo::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  const std::string key = ButtonKey(button_tag);
  // An ok action replaces the close action here, it does not add to it. Without one, ok acts like
  // close.
  if (key == "ok" && onOK_) {
    Done(onOK_);
  } else if (key == "ok" || key == "close") {
    Hide();
  }
}

}  // namespace tidemates
