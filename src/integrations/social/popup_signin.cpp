/*
 * Offers a sign-in or sign-out button for each of three accounts and closes once the chosen action
 * reports back. The Connect methods, bound by name in the schema, pass the account's state and its
 * two actions to the shared Connect helper. The popup listens to CoreNetwork::OnSocialConnect from
 * OnStarted until Close; that event hides the loading screen and closes the popup.
 */
#include "integrations/social/popup_signin.h"

#include "core/app/app.h"
#include "core/app/core_network.h"
#include "core/popups/popup_info.h"
#include "core/popups/popup_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "integrations/social/facebook_manager.h"
#include "integrations/social/gpgs_manager.h"
#include "integrations/social/sign_in_apple_manager.h"
#include "services/social/device_account.h"

namespace tidemates {
namespace {

// Signing out skips both the network check and the loading screen. The screen shown for a sign-in
// is taken down by OnSocialConnect, so each sign_in must end in that event on failure too, or the
// screen stays up.
void Connect(bool signed_in, const Action& sign_out, const Action& sign_in) {
  if (signed_in) return sign_out();
  if (!App::HasInternet()) return PopupInfo::Show("networkError", "unableToConnect");
  App::ShowLoading(true);
  sign_in();
}

void SetCaption(const Ref<Button>& button, bool signed_in, const std::string& sign_in_text) {
  // Inactive labels are included, so a caption is set even on a button that is hidden.
  if (const auto label = button->GetComponentInChildren<Label>(Inactive::Include)) {
    label->SetText(signed_in ? App::T("signOut") : sign_in_text);
  }
}

}  // namespace

REGISTER_COMPONENT(PopupSignin);

void PopupSignin::Describe(Schema<PopupSignin>& schema) {
  schema.Base<Popup>();
  schema.Field("signInFB", &PopupSignin::signInFB_).Required();
  schema.Field("signInAPPLE", &PopupSignin::signInAPPLE_).Required();
  schema.Field("signInGP", &PopupSignin::signInGP_).Required();
  schema.Method("ConnectFacebook", &PopupSignin::ConnectFacebook);
  schema.Method("ConnectGooglePlay", &PopupSignin::ConnectGooglePlay);
  schema.Method("ConnectApple", &PopupSignin::ConnectApple);
}

void PopupSignin::Show(Action on_close) {
  const auto popup = PopupManager::Create<PopupSignin>("PopupSignin");
  if (!popup) return;
  popup->onClose_ = std::move(on_close);
  PopupManager::Instance()->Show(popup);
}

void PopupSignin::OnStarted() {
  CoreNetwork::OnSocialConnect.Subscribe(this, &PopupSignin::OnSocialConnect);
  UpdateButtons();
}

void PopupSignin::UpdateButtons() {
  SetCaption(signInFB_, FacebookManager::IsLogged(), "Facebook");
  SetCaption(signInGP_, GPGSManager::IsLogged(), App::T("signinWithGP"));
  SetCaption(signInAPPLE_, SignInAppleManager::IsLogged(), App::T("signinWithApple"));
  // The button appears only where the device supports this kind of account.
  SetActive(signInAPPLE_, services::Get<services::DeviceAccount>().IsSupported());
}

void PopupSignin::ConnectFacebook() {
  Connect(FacebookManager::IsLogged(), &FacebookManager::LogOut, &FacebookManager::LogIn);
}

void PopupSignin::ConnectGooglePlay() {
  Connect(GPGSManager::IsLogged(), &GPGSManager::Logout, [] { App::GPGS()->SignIn(); });
}

void PopupSignin::ConnectApple() {
  Connect(SignInAppleManager::IsLogged(), &SignInAppleManager::Logout, [] { App::SignInApple()->SignIn(true); });
}

void PopupSignin::OnSocialConnect() {
  Log::Info("PopupSignin - Received\nOnSocialConnect...");
  App::ShowLoading(false);
  // Closing on any change of account means the captions need no refresh while the popup is open.
  Close();
}

void PopupSignin::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  if (ButtonKey(button_tag) == "close") Close();
}

void PopupSignin::Close() {
  // Unsubscribing first keeps a later or nested event from closing the popup again.
  CoreNetwork::OnSocialConnect.Unsubscribe(this);
  // The callback is moved out and the member left empty, so a second Close could not run it twice.
  Done(std::exchange(onClose_, {}));
}

}  // namespace tidemates
