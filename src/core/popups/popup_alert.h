// A bare message, shown as it stands.
#pragma once

#include "core/popups/notice_popup.h"

namespace tidemates {

class PopupAlert : public TextNoticePopup {
 public:
  static constexpr std::string_view TemplateName = "PopupAlert";

  static Ref<PopupAlert> ShowLiteral(const std::string& title, const std::string& body, Action on_close = {});
};

}  // namespace tidemates
