// Users, their linked sign-in providers and their sessions; answers the identity and token protocols.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/api.h"
#include "server/sqlite.h"

namespace tidemates::server {

// No outside provider can be asked here, so the only credentials taken are those of the sign-in stand-ins:
// "test:" and an account name.
class Accounts {
 public:
  explicit Accounts(Sqlite& db);

  // The user whose valid ID token this is; nobody when it is forged or expired, or, unless `deleted_too`, when its user
  // was deleted.
  std::optional<std::string> Authenticate(std::string_view id_token, TimePoint now, bool deleted_too = false);
  // Whose token it is, when it is neither forged nor expired, whether or not that user still exists. Safe from any
  // thread.
  std::optional<std::string> TokenHolder(std::string_view id_token, TimePoint now) const;
  // Oldest first.
  std::vector<std::string> UserIds();

  HttpResponse ServeIdentity(const Call& call);
  HttpResponse ServeRefresh(const Call& call);

 private:
  Json SignUp(const Json& body, const Call& call);
  Json SignInWithProvider(const Json& body, const Call& call);
  Json Lookup(const Json& body, const Call& call);
  Json Delete(const Json& body, const Call& call);

  // The user of a valid ID token, or `USER_NOT_FOUND` once that user is deleted.
  std::string Caller(const Json& body, TimePoint now);
  bool Exists(const std::string& user_id);
  // Refused past the rate at which one address may make accounts; the game's own backend makes them at will.
  std::string CreateUser(std::string_view address);
  Json OpenSession(const std::string& user_id, TimePoint now);
  std::string IdToken(const std::string& user_id, TimePoint now) const;

  // What an address may still make at once, as of when it was counted.
  struct Allowance {
    double accounts = 0;
    std::chrono::steady_clock::time_point counted;
  };

  Sqlite& db_;
  std::string signing_key_;
  std::unordered_map<std::string, Allowance> allowances_;  // By address.
};

}  // namespace tidemates::server
