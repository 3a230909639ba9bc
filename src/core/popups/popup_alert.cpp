/*
 * Opens a notice from the `PopupAlert` template, leaving its texts and closing to the bases.
 */
#include "core/popups/popup_alert.h"

namespace tidemates {

REGISTER_COMPONENT(PopupAlert);

Ref<PopupAlert> PopupAlert::ShowLiteral(const std::string& title, const std::string& body, Action on_close) {
  return ShowTexts(TemplateName, title, body, std::move(on_close)).As<PopupAlert>();
}

}  // namespace tidemates
