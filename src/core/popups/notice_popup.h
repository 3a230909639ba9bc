// The base of popups that only tell something, and that whoever opened them may close.
#pragma once

#include "core/popups/popup.h"

namespace tidemates {

class NoticePopup : public Popup {
 public:
  // Closes the popup. `onClose` runs the first time only.
  void Hide() { Done(std::exchange(onClose, {})); }

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) override {
    if (ButtonKey(button_tag) == "close") Hide();
  }

 protected:
  Action onClose;
};

}  // namespace tidemates
