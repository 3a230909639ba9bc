/*
 * Shows the confirmation and runs the caller's actions once a button closes it.
 */
#include "economy/store/popup_purchase_confirm.h"

#include "core/popups/popup_manager.h"

namespace tidemates {

REGISTER_COMPONENT(PopupPurchaseConfirm);

void PopupPurchaseConfirm::Show(Action on_ok, Action on_hide) {
  const auto popup = PopupManager::Create<PopupPurchaseConfirm>("PopupPurchaseConfirm");
  if (!popup) return;
  popup->onOk_ = std::move(on_ok);
  popup->onHide_ = std::move(on_hide);
  PopupManager::Instance()->Show(popup);
}

void PopupPurchaseConfirm::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  const std::string key = ButtonKey(button_tag);
  if (key == "close") return Done(onHide_);
  if (key != "ok") return;
  // The closure holds copies of both actions, so it does not depend on the popup's fields when it
  // runs. Either action may be empty.
  Done([on_ok = onOk_, on_hide = onHide_] {
    if (on_ok) on_ok();
    if (on_hide) on_hide();
  });
}

}  // namespace tidemates
