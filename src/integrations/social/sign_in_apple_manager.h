// The sign-in with the device maker's account, reached as `App::SignInApple()`. This platform has no such account: a
// sign-in records a placeholder user and links nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace tidemates {

class SignInAppleManager : public Component {
 public:
  struct Credential {
    std::string identityToken;
    std::string authorizationCode;
  };

  // Whether it succeeded, the credential and the raw nonce. The placeholder never raises it.
  static inline Event<bool, const Credential&, const std::string&> OnSignIn;

  // Both end with `CoreNetwork::OnSocialConnect`.
  void SignIn(bool link_firebase);
  static void Logout();
  static bool IsLogged();

  static bool IsCurrentPlatformSupported() { return false; }
  void GetCredentialState(std::string_view /*user_id*/) {}
  void GetNewCredential(const std::function<void(const Credential&)>& /*on_complete*/) {}

  // Lower-case letters and digits. Not for secrets: use `NonceGenerator` for those.
  static std::string GenerateRandomString(int length);
  static std::string GenerateSHA256NonceFromRawNonce(std::string_view raw_nonce);

 private:
  void OnDestroyed() override { OnSignIn.Clear(); }
};

}  // namespace tidemates
