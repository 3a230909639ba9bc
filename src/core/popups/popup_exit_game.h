// Asks whether to leave the game, and leaves it.
#pragma once

#include "core/popups/popup.h"

namespace tidemates {

class PopupExitGame : public Popup {
 public:
  static void Show(std::string_view analytic_tag = {});

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"close", "resume", "exit"}; }
};

}  // namespace tidemates
