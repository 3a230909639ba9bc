/*
 * Feeds the current connection quality to the bars on each update and shows a hint while the
 * connection is weak.
 */
#include "core/popups/popup_bad_connection.h"

#include "core/app/app.h"
#include "core/network/internet_connection.h"
#include "core/network/wifi_quality_ui.h"
#include "engine/ui/label.h"

namespace tidemates {

REGISTER_COMPONENT(PopupBadConnection);

void PopupBadConnection::Describe(Schema<PopupBadConnection>& schema) {
  schema.Base<TextNoticePopup>();
  schema.Field("weak", &PopupBadConnection::weak_).Required();
  schema.Field("qualityUI", &PopupBadConnection::qualityUI_).Required();
}

Ref<PopupBadConnection> PopupBadConnection::ShowLiteral(const std::string& title, const std::string& body,
                                                        Action on_close) {
  return ShowTexts(TemplateName, title, body, std::move(on_close)).As<PopupBadConnection>();
}

void PopupBadConnection::Update() {
  const Ref<InternetConnection> internet = App::Internet();
  // Without a connection watcher the quality is 0, as when offline.
  qualityUI_->percentage = internet ? internet->ConnectionQuality() : 0;
  // True for exactly one lit bar; offline gives 0 bars and hides the hint. `QualityLevel` is
  // computed in the bars' own `Update`, so it may lag a frame.
  SetActive(weak_, qualityUI_->QualityLevel() == 1);
}

}  // namespace tidemates
