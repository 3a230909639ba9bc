// Asks the player to accept the legal terms, and leads to the privacy options.
#pragma once

#include "core/popups/popup.h"

namespace tidemates {

class PopupTC : public Popup {
 public:
  // `on_close` runs after the acceptance, here or in the options.
  static void Show(Action on_close = {});

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"accept", "options", "readts", "readprivacy"}; }

 private:
  Action onClose_;
};

}  // namespace tidemates
