// A titled wait. Whoever shows it hides it when the wait is over.
#pragma once

#include "core/popups/notice_popup.h"

namespace tidemates {

class Label;

class PopupSpinner : public NoticePopup {
 public:
  static constexpr std::string_view TemplateName = "PopupSpinner";

  static void Describe(Schema<PopupSpinner>& schema);
  static Ref<PopupSpinner> Show(const std::string& title, Action on_close = {});

  // Replaces the title.
  void Initialize(const std::string& title);

 private:
  Ref<Label> titleLabel_;
};

}  // namespace tidemates
