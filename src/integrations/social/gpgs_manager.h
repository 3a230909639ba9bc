// The sign-in with the platform's games service, reached as `App::GPGS()`.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace tidemates {

class GPGSManager : public Component {
 public:
  static inline Event<> OnInitalized;

  void Init();

  // Asks the player, links the account to the backend's user, and ends with `CoreNetwork::OnSocialConnect`.
  void SignIn();
  // Forgets the sign-in; the platform itself stays signed in.
  static void Logout();
  static bool IsLogged();
  // Marks the account signed in, for the backend's link or the session that it ended with; not saved here.
  static void RememberSignIn();
  // The code proves the account to the backend, once. It is empty when nobody is authenticated.
  static void RequestServerAuthCodeAsync(std::function<void(const std::string& code)> on_complete);

 private:
  void OnStarted() override;
  void OnDestroyed() override { OnInitalized.Clear(); }
  static Routine ProcessAuthentication();
};

}  // namespace tidemates
