// The social network's log-in, reached as `App::Facebook()`. The network's SDK keeps the log-in, not the game.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "services/social/social_login.h"

namespace tidemates {

class FacebookManager : public Component {
 public:
  using AccessToken = std::optional<services::SocialAccessToken>;

  // Both follow the SDK's start, whether or not it succeeded; the second is also raised when it had started before.
  static inline Event<> OnFBLoaded;
  static inline Event<> OnInitalized;
  // Whether the player logged in.
  static inline Event<bool, const AccessToken&> OnSignIn;

  void Init();

  // Both end with `CoreNetwork::OnSocialConnect`. A log-in links the account to the backend's user.
  static void LogIn();
  static void LogOut();
  // Without notices or analytics.
  static void LogOutDeveloper();

  static bool IsInitialized();
  static bool IsLogged() { return GetAccessToken().has_value(); }
  static AccessToken GetAccessToken();
  // Empty unless logged in.
  static std::string UserId();
  // Never on the first launch, nor for a player who opted out of ads or of data collection.
  static bool AdvertiserTrackingEnabled();

 private:
  void OnDestroyed() override { OnInitalized.Clear(); }
  Routine Initialize();
  static void OnInitComplete();
  static void OnHideKiln(bool is_kiln_shown);
  static Routine CR_LogIn();
  static void AuthCallback(const AccessToken& token);
};

}  // namespace tidemates
