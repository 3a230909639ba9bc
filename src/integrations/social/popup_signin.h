// One button for each sign-in provider, which signs in, or out again. It closes when the attempt has ended.
#pragma once

#include "core/popups/popup.h"

namespace tidemates {

class Button;

class PopupSignin : public Popup {
 public:
  static void Describe(Schema<PopupSignin>& schema);

  static void Show(Action on_close = {});

  void OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>& popup_button) override;
  std::vector<std::string_view> ButtonIds() const override { return {"close"}; }

 private:
  void OnStarted() override;
  void UpdateButtons();
  void ConnectFacebook();
  void ConnectGooglePlay();
  void ConnectApple();
  void OnSocialConnect();
  void Close();

  Ref<Button> signInFB_;
  Ref<Button> signInAPPLE_;
  Ref<Button> signInGP_;
  Action onClose_;
};

}  // namespace tidemates
