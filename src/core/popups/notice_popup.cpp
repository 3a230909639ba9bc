/*
 * Fills a titled notice made from a template and hands it to the popup manager once the texts and
 * the close callback are in place.
 */
#include "core/popups/notice_popup.h"

#include "core/popups/popup_manager.h"
#include "engine/ui/label.h"

namespace tidemates {

void TextNoticePopup::Describe(Schema<TextNoticePopup>& schema) {
  schema.Base<Popup>();
  // `ShowTexts` uses both labels without a test, so a template must supply them.
  schema.Field("title", &TextNoticePopup::title_).Required();
  schema.Field("body", &TextNoticePopup::body_).Required();
  schema.Field("ok", &TextNoticePopup::ok_);
}

Ref<TextNoticePopup> TextNoticePopup::ShowTexts(std::string_view template_name, const std::string& title,
                                                const std::string& body, Action on_close) {
  auto popup = PopupManager::Create<TextNoticePopup>(template_name);
  // With no popup, `on_close` is dropped without being run.
  if (!popup) return nullptr;
  popup->title_->SetText(title);
  popup->body_->SetText(body);
  popup->onClose = std::move(on_close);
  PopupManager::Instance()->Show(popup);
  return popup;
}

}  // namespace tidemates
