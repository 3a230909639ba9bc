/*
 * Keeps the sign-in as one preference key: signing in writes it, signing out deletes it, and being
 * logged in means no more than that the key exists. Both changes touch the key before they raise
 * `CoreNetwork::OnSocialConnect`, so a listener that calls `IsLogged` sees the new state.
 */
#include "integrations/social/sign_in_apple_manager.h"

#include "core/app/constants.h"
#include "core/app/core_network.h"
#include "engine/base/preferences.h"
#include "engine/base/random.h"
#include "integrations/social/nonce.h"

namespace tidemates {

REGISTER_COMPONENT(SignInAppleManager);

void SignInAppleManager::SignIn(bool /*link_firebase*/) {
  Log::Info("--- Sign in with Apple: Faked Login");
  Prefs::SetString(Constants::PREFS_APPLE_LINKED, "FAKE_APPLE_USER");
  CoreNetwork::OnSocialConnect.Raise();
}

void SignInAppleManager::Logout() {
  Log::Info("Delete LoginInfo for AppleID...");
  Prefs::DeleteKey(Constants::PREFS_APPLE_LINKED);
  CoreNetwork::OnSocialConnect.Raise();
}

bool SignInAppleManager::IsLogged() { return Prefs::HasKey(Constants::PREFS_APPLE_LINKED); }

// A length of zero or less gives an empty string.
std::string SignInAppleManager::GenerateRandomString(int length) {
  constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string text;
  for (int i = 0; i < length; ++i) text += kAlphabet[Random::Int(0, static_cast<int>(kAlphabet.size()))];
  return text;
}

std::string SignInAppleManager::GenerateSHA256NonceFromRawNonce(std::string_view raw_nonce) {
  return HashGenerator::Sha256(raw_nonce);
}

}  // namespace tidemates
