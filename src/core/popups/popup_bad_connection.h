// The notice that the connection is gone, with bars that follow its strength.
#pragma once

#include "core/popups/notice_popup.h"

namespace tidemates {

class Label;
class WifiQualityUI;

class PopupBadConnection : public NoticePopup {
 public:
  static constexpr std::string_view TemplateName = "PopupBadConnection";

  static void Describe(Schema<PopupBadConnection>& schema);
  static Ref<PopupBadConnection> ShowLiteral(const std::string& title, const std::string& body, Action on_close = {});

 private:
  void Update() override;

  Ref<Label> title_;
  Ref<Label> body_;
  Ref<Label> ok_;
  Ref<Label> weak_;
  Ref<WifiQualityUI> qualityUI_;
};

}  // namespace tidemates
