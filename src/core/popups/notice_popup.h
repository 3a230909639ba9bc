// The base of popups that only tell something, and that whoever opened them may close.
#pragma once

#include "core/popups/popup.h"

namespace tidemates {

class Label;

class NoticePopup : public Popup {
 public:
  // Closes the popup. `onClose` runs the first time only.
  void Hide() { Done(std::exchange(onClose, {})); }

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) override {
    if (ButtonKey(button_tag) == "close") Hide();
  }
  std::vector<std::string_view> ButtonIds() const override { return {"close"}; }

 protected:
  Action onClose;
};

// A notice with a title and a body, both shown as they stand.
class TextNoticePopup : public NoticePopup {
 public:
  static void Describe(Schema<TextNoticePopup>& schema);

 protected:
  static Ref<TextNoticePopup> ShowTexts(std::string_view template_name, const std::string& title,
                                        const std::string& body, Action on_close);

 private:
  Ref<Label> title_;
  Ref<Label> body_;
  Ref<Label> ok_;
};

}  // namespace tidemates
