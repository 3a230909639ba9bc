/*
 * Starts the social SDK, logs the player in and out, and tells the rest of the game through
 * events. Init leads to OnInitComplete through a routine, or raises only the second start event if
 * the SDK is already running. Both outcomes of a log-in meet in AuthCallback, where the presence
 * of a token decides between linking the account and reporting a failure.
 */
#include "integrations/social/facebook_manager.h"

#include "core/app/app.h"
#include "core/app/constants.h"
#include "core/app/core_network.h"
#include "core/app/player_prefs_ex.h"
#include "core/state/game.h"
#include "integrations/analytics/analytics.h"
#include "online/backend/firebase_manager.h"

namespace tidemates {
namespace {

const std::vector<std::string> loginReadPermissions{"public_profile", "email"};

services::SocialLogin& Sdk() { return services::Get<services::SocialLogin>(); }

}  // namespace

REGISTER_COMPONENT(FacebookManager);

void FacebookManager::Init() {
  if (IsInitialized()) {
    Sdk().ActivateApp();
    OnInitalized.Raise();
  } else {
    StartRoutine(Initialize());
  }
}

Routine FacebookManager::Initialize() {
  // Subscribed before the start, so that a change of visibility during it is not missed.
  Sdk().game_shown.Subscribe(this, &OnHideKiln);
  co_await Sdk().Initialize();
  OnInitComplete();
}

void FacebookManager::OnInitComplete() {
  if (IsInitialized()) {
    // The tracking choice reads the game state, so a game must be loaded by the time the SDK has
    // started.
    Sdk().SetAdvertiserIdCollection(AdvertiserTrackingEnabled());
    Sdk().ActivateApp();
    if (Constants::VERBOSE()) Log::Info("--- Facebook initialization OK");
  } else {
    Log::Warning("--- Failed to Initialize the Facebook SDK");
  }
  OnFBLoaded.Raise();
  OnInitalized.Raise();
}

// Stops game time while the game is hidden and sets it back to normal speed, 1, when it is shown
// again.
void FacebookManager::OnHideKiln(bool is_kiln_shown) { Time::SetScale(is_kiln_shown ? 1 : 0); }

bool FacebookManager::AdvertiserTrackingEnabled() {
  return App::Game()->GamesPlayed() != 0 && PlayerPrefsEx::Not(Constants::PREFS_TC_OPT_OUT_ADS) &&
         PlayerPrefsEx::Not(Constants::PREFS_TC_OPT_OUT_DATA);
}

void FacebookManager::LogIn() {
  if (IsInitialized()) {
    App::Facebook()->StartRoutine(CR_LogIn());
  } else {
    Log::Warning("Facebook not initialized");
    // Takes the same path as a failed log-in, so that a caller waiting for an answer still gets
    // one.
    AuthCallback(std::nullopt);
  }
}

Routine FacebookManager::CR_LogIn() {
  const auto tracking = AdvertiserTrackingEnabled() ? services::LoginTracking::Full : services::LoginTracking::Limited;
  co_await Sdk().LogIn(tracking, loginReadPermissions);
  // The token, not the result of the call, tells whether the log-in succeeded.
  AuthCallback(GetAccessToken());
}

void FacebookManager::AuthCallback(const AccessToken& token) {
  if (token) {
    FirebaseManager::LinkFacebook();
    Analytics::Send_SocialAction("LOGIN");
  } else {
    // Raised here only without a token; with one, the account still has to be linked first.
    CoreNetwork::OnSocialConnect.Raise();
  }
  OnSignIn.Raise(token.has_value(), token);
}

void FacebookManager::LogOut() {
  if (IsLogged()) {
    Sdk().LogOut();
    Analytics::Send_SocialAction("LOGOUT");
  }
  // Raised even if nobody was logged in, so that listeners are not left waiting.
  CoreNetwork::OnSocialConnect.Raise();
}

void FacebookManager::LogOutDeveloper() {
  if (IsLogged()) Sdk().LogOut();
}

bool FacebookManager::IsInitialized() { return Sdk().IsInitialized(); }

FacebookManager::AccessToken FacebookManager::GetAccessToken() {
  return IsInitialized() ? Sdk().AccessToken() : std::nullopt;
}

std::string FacebookManager::UserId() {
  const AccessToken token = GetAccessToken();
  return token ? token->user_id : std::string();
}

}  // namespace tidemates
