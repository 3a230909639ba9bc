// Signing in to the backend, and linking the player's other accounts to its user.
#include <algorithm>

#include "core/app/app.h"
#include "core/app/core_network.h"
#include "engine/scene/scenes.h"
#include "integrations/analytics/analytics.h"
#include "integrations/social/facebook_manager.h"
#include "integrations/social/gpgs_manager.h"
#include "integrations/social/sign_in_apple_manager.h"
#include "online/account/deletion_mark.h"
#include "online/backend/cloud_sync.h"
#include "online/backend/firebase_manager.h"
#include "services/analytics/analytics.h"
#include "services/backend/backend.h"
#include "services/social/games_sign_in.h"

namespace tidemates {
namespace {

using services::Credential;
using UserResult = services::Result<services::User>;

// Indexed by the integer value of a `SignProvider`, so the order here has to follow that enum's.
constexpr const char* kProviderNames[] = {"Firebase", "Facebook", "Apple", "Google"};

services::Auth& Auth() { return services::Get<services::Backend>().Auth(); }

bool HoldsGamesAccount() {
  const std::optional<services::User> user = Auth().CurrentUser();
  return user && std::ranges::count(user->providers, services::kGamesServiceProvider) > 0;
}

// A cancellation is a kind of failure, so the error is looked at only after `Ok` has said no.
// `WaitForLink` relies on the difference: a cancelled link does not lead to a switch of account.
bool WasCancelled(const UserResult& result) {
  return !result.Ok() && result.Error().Code() == services::ErrorCode::Cancelled;
}

void LogFailure(const UserResult& result, std::string_view cancelled_step, std::string_view failed_step) {
  if (WasCancelled(result)) {
    Log::Error("--- {} was canceled.", cancelled_step);
  } else if (!result.Ok()) {
    Log::Error("--- {} encountered an error: {}", failed_step, result.Error().what());
  }
}

// Ends an attempt before any request goes out. The event is raised here too, so that whoever waits
// for the attempt to end hears of a refusal as well.
void GiveUp(LogLevel level, std::string_view reason) {
  Log::Write(level, reason);
  CoreNetwork::OnSocialConnect.Raise();
}

void RefuseLink(std::string_view account, std::string_view reason) {
  GiveUp(LogLevel::Warning, fmt::format("Trying to link {} account to Firebase but {}", account, reason));
}

Routine CR_SignInAnonymously() {
  Log::Info("--- SignIn with FIREBASE...");
  LogFailure(co_await Auth().SignInAnonymously(), "SignInAnonymouslyAsync", "SignInAnonymouslyAsync");
}

Routine CR_SignInWithGamesService() {
  Log::Info("--- SignIn with GOOGLE...");
  // A code is good for one use, and the refused link has spent the last one.
  const std::string code = co_await services::Get<services::GamesSignIn>().RequestServerAccess(true);
  const UserResult result = co_await Auth().SignIn(Credential::GamesService(code));
  LogFailure(result, " Google Sign In SignInWithCredentialAsync", " Google Sign SignInWithCredentialAsync");
  if (result.Ok()) Log::Info("--- Signed with Google OK");
}

}  // namespace

bool FirebaseManager::SceneAllowsProgressCheck() {
  return Scenes::ActiveName() == Constants::SCENE_LAUNCH || Scenes::ActiveName() == Constants::SCENE_LIBRARY;
}

bool FirebaseManager::IsLogged() { return SignInAppleManager::IsLogged() || GPGSManager::IsLogged(); }

void FirebaseManager::SignOutDeveloper() {
  if (IsRunning()) Auth().SignOut();
}

// Checks what a sign-in needs, notes who is signed in, and leaves the request to `WaitForSignIn`.
// `signProvider_` decides the kind, so it has to be set before the call, as `WaitForLink` does for
// a games account.
void FirebaseManager::SignIn() {
  if (!instance) return GiveUp(LogLevel::Error, "--- FirebaseManager instance is null");
  FirebaseManager& self = *instance;
  if (!self.dependenciesChecked_)
    return GiveUp(LogLevel::Warning, "--- FirebaseManager dependencies not available yet");
  if (!self.dependenciesOK_) return GiveUp(LogLevel::Error, "--- FirebaseManager dependencies not present");
  // A new user would get the save of the account that is gone.
  if (self.account_gone_ || AccountDeletion::Pending()) {
    return GiveUp(LogLevel::Warning, "--- FirebaseManager: the account is deleted, nobody signs in");
  }

  Log::Info("--- Firebase SignIn signProvider: {}", kProviderNames[static_cast<int>(self.signProvider_)]);
  const bool anonymous = self.signProvider_ == SignProvider::Firebase;
  // With a connected user an anonymous sign-in needs no request: the session is taken as it
  // stands, and the ids noted below keep their earlier values.
  if (anonymous && IsRunningandConnected()) return self.OnUserAuthenticated();

  // The ids are read before the routine starts, since a sign-in can change the current user.
  // `playerId_PreSign_` shows `OnUserAuthenticated` whether a switch brought another user;
  // `firebaseId_PreSign_` shows `WaitForSignIn` whether a failed one left the same user.
  if (!anonymous) self.playerId_PreSign_ = PlayerId();
  self.firebaseId_PreSign_ = PlayerId();
  self.StartRoutine(self.WaitForSignIn());
}

// Success is judged by the session that stands afterwards, not by the result of the request, which
// is just logged. So a games sign-in that fails with the former session still connected goes on to
// `OnUserAuthenticated`, which finds the same id as before and forgets the switch.
Routine FirebaseManager::WaitForSignIn() {
  co_await (signProvider_ == SignProvider::Google ? CR_SignInWithGamesService() : CR_SignInAnonymously());
  if (IsRunningandConnected()) co_return OnUserAuthenticated();

  Log::Warning("--- NOT signed auth.CurrentUser is null");
  if (signProvider_ == SignProvider::Google) GPGSManager::RememberSignIn();  // It stays when the switch fails.
  if (signProvider_ != SignProvider::Firebase && PlayerId() == firebaseId_PreSign_) ForgetAccountSwitch();
  // Put back before the events, so that a handler that calls `SignIn` again starts an anonymous
  // one.
  signProvider_ = SignProvider::Firebase;
  OnInitialized.Raise();
  CoreNetwork::OnSocialConnect.Raise();
}

void FirebaseManager::OnUserAuthenticated() {
  const std::string user = PlayerId();
  // Kept in a local because `signProvider_` is put back below, while later choices still depend on
  // how this sign-in was made.
  const bool anonymous = signProvider_ == SignProvider::Firebase;
  // Raised before the field is set, so a handler can still read the former id in `firebaseUserId`.
  OnFBIDChanged.Raise(user);
  firebaseUserId = user;

  auto& analytics = services::Get<services::Analytics>();
  analytics.SetUserProperty("id", user);
  analytics.SetUserId(user);
  if (anonymous) Analytics::Send_FirebaseLogin(firebaseId_PreSign_, user);
  OnInstanceId.Raise(instanceId_);

  // Spent by this sign-in: a check that ends while the next one is under way must not turn it anonymous.
  signProvider_ = SignProvider::Firebase;
  // An anonymous session is owed a check until one has been done; a switch is owed one only if the
  // user changed. With "a" noted before and "b" now the check is due; with "a" again it is not.
  const bool check_due = anonymous ? !cloud_.state.startProgressCheckDone : playerId_PreSign_ != user;
  // The games account's mark goes with the switch's marks, after the session it names; a launch that finds the
  // session of a switch that a kill cut short writes it then.
  if (!anonymous || (CloudSync::SwitchedTo(user) && HoldsGamesAccount())) GPGSManager::RememberSignIn();
  if (check_due && !anonymous) RememberAccountSwitch();
  if (!check_due && !anonymous) ForgetAccountSwitch();
  // In other scenes the check does not begin here: a switch stays marked, and the event below is
  // raised as when nothing is due.
  if (check_due && SceneAllowsProgressCheck()) return CheckProgress();
  if (anonymous && !check_due) Log::Info("--- progress already Checked");
  CoreNetwork::OnSocialConnect.Raise();
}

// Nothing links another account to one that is being deleted, or is gone.
bool FirebaseManager::MayLink() { return IsRunning() && !instance->account_gone_ && !AccountDeletion::Pending(); }

void FirebaseManager::LinkFacebook() {
  if (!MayLink()) return RefuseLink("Facebook", "it is not properly running");
  if (FacebookManager::UserId().empty()) return RefuseLink("Facebook", "Facebook's id is null or empty");
  const auto token = FacebookManager::GetAccessToken();
  if (!token || token->text.empty()) return RefuseLink("Facebook", "Facebook's access token is not valid");
  instance->StartRoutine(instance->WaitForLink(SignProvider::Facebook, Credential::SocialNetwork(token->text)));
}

void FirebaseManager::LinkGP(const std::string& auth_code) {
  // The platform's sign-in stands whatever the backend says; only a switch of account waits for its session.
  if (!MayLink() || auth_code.empty()) GPGSManager::RememberSignIn();
  if (!MayLink()) return RefuseLink("Games Services", "it is not properly running");
  if (auth_code.empty()) return RefuseLink("Games Services", "auth code is null or empty");
  instance->StartRoutine(instance->WaitForLink(SignProvider::Google, Credential::GamesService(auth_code)));
}

// Adds the credential to the user who is signed in. For the games service, a failure other than a
// cancellation turns into a sign-in with that account; a failed Facebook link simply ends.
Routine FirebaseManager::WaitForLink(SignProvider provider, Credential credential) {
  const bool games_service = provider == SignProvider::Google;
  const UserResult result = co_await Auth().Link(credential);
  const char* step = games_service ? "LinkGP - SignInWithCredentialAsync" : "LinkWithCredentialAsync";
  LogFailure(result, step, step);
  if (result.Ok()) {
    Log::Info("--- {}Credentials successfully linked to Firebase user: {} ({})", games_service ? "GP " : "",
              result.Value().display_name, result.Value().id);
  }

  const bool switch_account = games_service && !result.Ok() && !WasCancelled(result);
  // `SignIn` reads this to choose the games service, so it must be set before the call below.
  signProvider_ = switch_account ? provider : SignProvider::Firebase;
  if (games_service && !switch_account) GPGSManager::RememberSignIn();
  if (switch_account) {
    BeginAccountSwitch();
    // `OnSocialConnect` is not raised here, as the switch is still under way; the steps of the
    // sign-in raise it when they refuse or fail.
    co_return SignIn();
  }
  CoreNetwork::OnSocialConnect.Raise();
}

}  // namespace tidemates
