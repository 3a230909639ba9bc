// The thank-you after a granted purchase.
#pragma once

#include "core/popups/popup.h"

namespace tidemates {

class PopupPurchaseConfirm : public Popup {
 public:
  // `on_hide` runs however it is closed, after `on_ok`.
  static void Show(Action on_ok, Action on_hide = {});

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"ok", "close"}; }

 private:
  Action onOk_;
  Action onHide_;
};

}  // namespace tidemates
