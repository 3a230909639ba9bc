/*
 * Leads the player through two confirmations, then runs the deletion as a chain of coroutines.
 * `step_` decides what a tap may do, and each coroutine moves it on. The backend's part has a
 * fixed order: the providers, a fresh sign-in where one is needed, the mark, the user's data and
 * last the account. Its outcome, together with whether the mark still stands, decides between
 * wiping the device, quitting with the deletion unfinished, and returning to the game with an
 * error.
 */
#include "online/account/popup_delete_account.h"

#include "core/app/app.h"
#include "core/popups/popup_info.h"
#include "core/popups/popup_manager.h"
#include "engine/anim/tween.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "integrations/social/sign_in_apple_manager.h"
#include "online/account/deletion_mark.h"
#include "online/backend/firebase_manager.h"
#include "services/backend/auth.h"

namespace tidemates {

REGISTER_COMPONENT(PopupDeleteAccount);

void PopupDeleteAccount::Describe(Schema<PopupDeleteAccount>& schema) {
  schema.Base<Popup>();
  schema.Field("container", &PopupDeleteAccount::container_).Required();
  schema.Field("body", &PopupDeleteAccount::body_).Required();
  schema.Field("buttonNoBg", &PopupDeleteAccount::buttonNoBg_).Required();
}

void PopupDeleteAccount::Show() {
  const auto popup = PopupManager::Create<PopupDeleteAccount>("PopupDeleteAccount");
  if (!popup) return;
  popup->Initialize();
  PopupManager::Instance()->Show(popup);
}

void PopupDeleteAccount::Initialize() {
  body_->SetText(App::T("delete_account1"));
  ScaleTo(buttonNoBg_, 1.1f, 0.33s).From(1.0f).WithEase(Ease::Linear).WithLoops(kLoopForever, LoopType::Yoyo);
}

void PopupDeleteAccount::OnPopupPanelButtonClick(const std::string& button_tag, const Ref<PopupButton>&) {
  // Once the deletion runs, no button counts, not even the one that closes. While the text
  // changes, "yes" does nothing but the others still close.
  if (step_ == Step::Deleting) return;
  if (ButtonKey(button_tag) != "yes") return Close();
  if (step_ == Step::FirstQuestion) {
    Spawn(this, AskAgain());
  } else if (step_ == Step::SecondQuestion) {
    Spawn(this, DeleteAccount());
  }
}

void PopupDeleteAccount::Close() {
  // The pulse loops forever, so it has to be ended here.
  KillTweens(buttonNoBg_);
  Done();
}

// "Yes" counts again only when the second question is fully visible: 0.25 s fading out, 0.25 s
// hidden and 0.25 s fading in, so 0.75 s in all.
Task<> PopupDeleteAccount::AskAgain() {
  constexpr Seconds kBeat = 0.25s;
  step_ = Step::Changing;
  co_await FadeTo(container_, 0, kBeat);
  body_->SetText(App::T("delete_account2"));
  co_await Wait(kBeat);
  co_await FadeTo(container_, 1, kBeat);
  step_ = Step::SecondQuestion;
}

Task<> PopupDeleteAccount::DeleteAccount() {
  // The step is still `SecondQuestion` here, so "yes" can be tapped again once there is a
  // connection.
  if (!App::HasInternet()) co_return PopupInfo::Show("networkError", "unableToConnect");
  step_ = Step::Deleting;
  App::ShowLoading(true);
  const Outcome outcome = co_await DeleteFromBackend();
  if (outcome == Outcome::Deleted) co_return AccountDeletion::Finish(false);
  // The overlay would lie over the message.
  App::ShowLoading(false);
  // The backend may have deleted the account: the mark stays, and the next launch that reaches it ends the deletion.
  if (AccountDeletion::Pending()) {
    co_return PopupInfo::Show(
        "delete_account_title", "account_deletion_unfinished", [] { Platform::Current().RequestQuit(); }, {},
        "account_deleted_close");
  }
  // No mark stands at this point, so the game can go on. The step stays `Deleting`, which leaves
  // the message's callback to close this popup.
  const bool device_full = outcome == Outcome::Unrecorded;
  PopupInfo::Show(device_full ? "delete_account_title" : "error",
                  device_full ? "delete_account_device_full" : "process_error", Owned(this, [this] { Close(); }));
}

// `Refused` also covers a step that went unanswered. The caller tells the two apart by the mark,
// which stays only in that case.
Task<PopupDeleteAccount::Outcome> PopupDeleteAccount::DeleteFromBackend() {
  const std::optional<std::vector<std::string>> providers = FirebaseManager::GetAuthProviders();
  // No value means that the backend is not ready. An empty list is an answer, and the deletion
  // goes on.
  if (!providers) co_return Outcome::Refused;
  // The platform check also protects the wait in `Reauthenticate`, which would not end where the
  // sign-in never raises `OnSignIn`.
  const bool needs_fresh_sign_in = std::ranges::count(*providers, services::kDeviceAccountProvider) > 0 &&
                                   SignInAppleManager::IsCurrentPlatformSupported();
  if (needs_fresh_sign_in && !co_await Reauthenticate()) co_return Outcome::Refused;

  Log::Info("--- DeleteUserData: starting deletion process");
  // From here a stop leaves the deletion to the next launch. A mark that cannot be written is a full disk, as a rule.
  if (!AccountDeletion::Begin(FirebaseManager::PlayerId())) co_return Outcome::Unrecorded;
  // The data goes first, since removing it needs the session that ends with the account. If that
  // fails, `&&` leaves the account untouched.
  const bool deleted =
      co_await FirebaseManager::AwaitStep(this, &FirebaseManager::OnUserDataDeleted,
                                          &FirebaseManager::DeleteUserData) &&
      co_await FirebaseManager::AwaitStep(this, &FirebaseManager::OnUserDeleted, &FirebaseManager::DeleteUser);
  // Unless no answer said where the deletion stands.
  if (!deleted && !FirebaseManager::DeletionUnanswered()) AccountDeletion::Abandon();
  co_return deleted ? Outcome::Deleted : Outcome::Refused;
}

Task<bool> PopupDeleteAccount::Reauthenticate() {
  struct Answer {
    bool ok = false;
    SignInAppleManager::Credential credential;
    std::string raw_nonce;
  };
  const Promise<Answer> promise;
  // Subscribed before `SignIn`, so that an answer raised during the call is not missed. The values
  // are copied into the promise, as the event passes them by reference.
  SignInAppleManager::OnSignIn.Subscribe(this, [promise](bool ok, const auto& credential, const std::string& nonce) {
    promise.Resolve({ok, credential, nonce});
  });
  App::SignInApple()->SignIn(false);
  const Answer answer = co_await promise.GetFuture();
  SignInAppleManager::OnSignIn.Unsubscribe(this);

  if (!answer.ok || answer.raw_nonce.empty()) {
    Log::Info("--- OnAppleSignIn: Apple sign in has failed");
    co_return false;
  }
  // `ReauthenticateApple` reports false for an empty token or a backend that is not ready, so this
  // wait gets its answer then too.
  co_return co_await FirebaseManager::AwaitStep(this, &FirebaseManager::OnReauthentication, [answer] {
    FirebaseManager::ReauthenticateApple(answer.credential.identityToken, answer.credential.authorizationCode,
                                         answer.raw_nonce);
  });
}

}  // namespace tidemates
