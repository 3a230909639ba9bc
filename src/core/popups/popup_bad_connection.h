// The notice that the connection is gone, with bars that follow its strength.
#pragma once

#include "core/popups/notice_popup.h"

namespace tidemates {

class WifiQualityUI;

class PopupBadConnection : public TextNoticePopup {
 public:
  static constexpr std::string_view TemplateName = "PopupBadConnection";

  static void Describe(Schema<PopupBadConnection>& schema);
  static Ref<PopupBadConnection> ShowLiteral(const std::string& title, const std::string& body, Action on_close = {});

 private:
  void Update() override;

  Ref<Label> weak_;
  Ref<WifiQualityUI> qualityUI_;
};

}  // namespace tidemates
