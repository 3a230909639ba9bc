// The backend's accounts. The signed-in user is kept across launches.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/future.h"
#include "engine/base/event.h"
#include "services/result.h"

namespace tidemates::services {

inline constexpr std::string_view kSocialNetworkProvider = "facebook.com";
inline constexpr std::string_view kGamesServiceProvider = "playgames.google.com";
inline constexpr std::string_view kDeviceAccountProvider = "apple.com";

// Proof of an account at a sign-in provider. Never log it.
struct Credential {
  std::string provider;
  std::string access_token;
  std::string id_token;
  std::string code;
  std::string nonce;

  static Credential SocialNetwork(std::string access_token) {
    return {.provider = std::string(kSocialNetworkProvider), .access_token = std::move(access_token)};
  }
  static Credential GamesService(std::string server_code) {
    return {.provider = std::string(kGamesServiceProvider), .code = std::move(server_code)};
  }
  static Credential DeviceAccount(std::string id_token, std::string raw_nonce, std::string code) {
    return {.provider = std::string(kDeviceAccountProvider),
            .id_token = std::move(id_token),
            .code = std::move(code),
            .nonce = std::move(raw_nonce)};
  }
};

struct User {
  std::string id;
  std::string display_name;
  std::vector<std::string> providers;  // None for an anonymous user.
};

class Auth {
 public:
  virtual ~Auth() = default;

  // With the id of the signed-in user once the backend has said that it no longer knows them: their account was
  // deleted, on this device or another. They are signed out then, but what the device stored of their session stays
  // until the next sign-in or sign-out, so that a launch before either learns it again. A session that is merely lost
  // ends with a sign-out.
  Event<const std::string&> user_deleted;

  virtual std::optional<User> CurrentUser() const = 0;

  // Keeps an anonymous user who is signed in already.
  virtual Future<Result<User>> SignInAnonymously() = 0;
  // Moves to the user who owns the credential, or to a new one. A failure leaves the current user signed in.
  virtual Future<Result<User>> SignIn(Credential credential) = 0;
  // Adds the credential to the current user; `ErrorCode::CredentialInUse` when another user owns it.
  virtual Future<Result<User>> Link(Credential credential) = 0;
  // Fails unless the credential is the current user's.
  virtual Future<Status> Reauthenticate(Credential credential) = 0;
  // Asks the sign-in service whether the signed-in user still exists: `ErrorCode::UserDeleted`, with `user_deleted`,
  // once it does not. A database may take the token of a deleted user until the token expires; this service does not.
  virtual Future<Status> ConfirmUser() = 0;
  // Deletes the account, not its records, and signs out.
  virtual Future<Status> DeleteUser() = 0;
  virtual void SignOut() = 0;
};

}  // namespace tidemates::services
