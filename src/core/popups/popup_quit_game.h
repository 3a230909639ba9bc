// Asks whether to quit, and leaves the quitting to its caller.
#pragma once

#include "core/popups/popup.h"

namespace tidemates {

class PopupQuitGame : public Popup {
 public:
  // The popup stays open when `on_quit` runs.
  static void Show(Action on_quit);

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"quit", "stay", "close"}; }

 private:
  Action onQuit_;
};

}  // namespace tidemates
