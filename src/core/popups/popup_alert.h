// A bare message, shown as it stands.
#pragma once

#include "core/popups/notice_popup.h"

namespace tidemates {

class Label;

class PopupAlert : public NoticePopup {
 public:
  static constexpr std::string_view TemplateName = "PopupAlert";

  static void Describe(Schema<PopupAlert>& schema);
  static Ref<PopupAlert> ShowLiteral(const std::string& title, const std::string& body, Action on_close = {});

 private:
  Ref<Label> title_;
  Ref<Label> body_;
  Ref<Label> ok_;
};

}  // namespace tidemates
