/*
 * Imitates a social network log-in and a games service sign-in with sheets that offer the same
 * test accounts. The chosen account is kept in the saved state, and `TestCredential` turns it into
 * the text that the game receives as token or access code. The social log-in works only after
 * `Initialize` has succeeded; the games sign-in has no such step.
 */
#include "services/social/stand_in_sign_ins.h"

#include "services/operation.h"

namespace tidemates::services {
namespace {

const Decision kSocialStart("social.start", {"succeed", "fail"});
const Decision kSocialLogin("social.login", {"ask", "robin", "sam", "cancel", "fail"});
const Decision kGamesLogin("games.login", {"ask", "robin", "sam", "cancel", "fail"});

constexpr const char* kAccount = "account";

Sheet AccountSheet(std::string title) {
  return {.title = std::move(title),
          .body = "Choose a test account. Pick the same one on another device to share its saved game.",
          .choices = {{"Continue as Robin", "robin"}, {"Continue as Sam", "sam"}, {"Cancel", "cancel"}}};
}

// Empty when no account is signed in.
std::string TestCredential(const Json& state) {
  // The text depends on the account name alone, "test:robin" for "robin", so two devices with the
  // same choice present the same credential.
  const std::optional<std::string> account = AsText(Member(state, kAccount));
  return account && !account->empty() ? "test:" + *account : "";
}

}  // namespace

Future<Status> StandInSocialLogin::Initialize() {
  Note("initialize");
  return StartOperation(this, CR_Initialize());
}

Future<Result<SocialAccessToken>> StandInSocialLogin::LogIn(LoginTracking tracking,
                                                            std::vector<std::string> permissions) {
  Note("login", {{"tracking", tracking == LoginTracking::Full ? "full" : "limited"}, {"permissions", permissions}});
  return StartOperation(this, CR_LogIn());
}

void StandInSocialLogin::LogOut() {
  Note("logout");
  state_.erase(kAccount);
  SaveState();
}

std::optional<SocialAccessToken> StandInSocialLogin::AccessToken() const {
  const std::string credential = TestCredential(state_);
  // An account saved by an earlier launch stays hidden until `Initialize` has succeeded.
  if (!initialized_ || credential.empty()) return std::nullopt;
  return SocialAccessToken{AsText(Member(state_, kAccount)).value(), credential};
}

Task<> StandInSocialLogin::CR_Initialize() {
  co_await NextFrame();
  // The flag is set before the throw, so `IsInitialized` agrees with the returned status, and a
  // repeated start that fails clears it.
  initialized_ = OutcomeOf(kSocialStart) == "succeed";
  if (!initialized_) throw ServiceError(ErrorCode::Unavailable, "The social network is unavailable");
}

Task<SocialAccessToken> StandInSocialLogin::CR_LogIn() {
  if (!initialized_) throw ServiceError(ErrorCode::Unavailable, "The social network is not initialised");
  co_await NextFrame();
  game_shown.Raise(false);
  const std::string outcome = co_await Decide(kSocialLogin, AccountSheet("Social network log-in"));
  // Raised before the outcome is examined, because the throws below would otherwise leave the game
  // thinking it is still hidden.
  game_shown.Raise(true);
  if (outcome == "cancel") throw ServiceError(ErrorCode::Cancelled, "The log-in was cancelled");
  if (outcome == "fail") throw ServiceError(ErrorCode::Refused, "The log-in failed");
  // Cancel and fail have left by now, so an unsuccessful attempt keeps the earlier account. The
  // account must be stored before `AccessToken` reads it back below.
  state_[kAccount] = outcome;
  SaveState();
  co_return AccessToken().value();
}

Future<GamesSignInStatus> StandInGamesSignIn::Authenticate() {
  Note("authenticate");
  // The outcome travels as a plain status, so `StartOperation`, which catches a `ServiceError`, is
  // not used here.
  return Spawn(this, CR_Authenticate());
}

Future<std::string> StandInGamesSignIn::RequestServerAccess(bool force_refresh) {
  Note("request_server_access", {{"force_refresh", force_refresh}});
  // With nobody signed in this yields an empty string. `force_refresh` changes only the journal
  // line.
  return Later(this, TestCredential(state_));
}

Task<GamesSignInStatus> StandInGamesSignIn::CR_Authenticate() {
  const std::string outcome = co_await Decide(kGamesLogin, AccountSheet("Games service sign-in"));
  if (outcome == "cancel") co_return GamesSignInStatus::Canceled;
  if (outcome == "fail") co_return GamesSignInStatus::InternalError;
  state_[kAccount] = outcome;
  SaveState();
  co_return GamesSignInStatus::Success;
}

}  // namespace tidemates::services
