// Sign-ins that offer test accounts. The local backend takes their credentials; no hosted one does.
#pragma once

#include "services/social/device_account.h"
#include "services/social/games_sign_in.h"
#include "services/social/social_login.h"
#include "services/stand_in/stand_in.h"

namespace tidemates::services {

// Answers the game's sign-in calls without an outside service. Simple calls such as ActivateApp go
// to the journal through the private StandIn base, which puts the name given to its constructor
// before the event, so "activate" from the games sign-in is written as "games.activate". Calls
// with a reply return a Future, and coroutines are declared beside them. The device account has no
// StandIn base: it journals nothing here and reports itself unsupported.
class StandInSocialLogin final : public SocialLogin, private StandIn {
 public:
  StandInSocialLogin() : StandIn("social") {}

  Future<Status> Initialize() override;
  bool IsInitialized() const override { return initialized_; }
  void ActivateApp() override { Note("activate_app"); }
  void SetAdvertiserIdCollection(bool enabled) override { Note("set_advertiser_id_collection", {{"value", enabled}}); }

  Future<Result<SocialAccessToken>> LogIn(LoginTracking tracking, std::vector<std::string> permissions) override;
  void LogOut() override;
  std::optional<SocialAccessToken> AccessToken() const override;

 private:
  Task<> CR_Initialize();
  Task<SocialAccessToken> CR_LogIn();

  bool initialized_ = false;
};

class StandInGamesSignIn final : public GamesSignIn, private StandIn {
 public:
  // The name also picks the state file, games.json in the desk's folder.
  StandInGamesSignIn() : StandIn("games") {}

  void SetDebugLogging(bool enabled) override { Note("set_debug_logging", {{"value", enabled}}); }
  void Activate() override { Note("activate"); }
  Future<GamesSignInStatus> Authenticate() override;
  Future<std::string> RequestServerAccess(bool force_refresh) override;

 private:
  Task<GamesSignInStatus> CR_Authenticate();
};

class UnsupportedDeviceAccount final : public DeviceAccount {
 public:
  bool IsSupported() const override { return false; }
};

}  // namespace tidemates::services
