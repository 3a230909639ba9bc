// Accounts over the identity and token-refresh protocols.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/ref.h"
#include "engine/net/http_message.h"
#include "services/backend/auth.h"
#include "services/backend/settings.h"

namespace tidemates::services {

class RestAuth final : public Auth, public Tracked {
 public:
  using RequestMaker = std::function<HttpRequest(const std::string& id_token)>;

  explicit RestAuth(const BackendSettings& settings) : settings_(settings) {}

  // Takes up the user stored in `file`, and stores later ones there, in the frame's commit.
  void Restore(Path file);
  // Sends a request as the user who is signed in now, renewing the token when it is old or gets refused.
  Task<HttpResponse> SendAsUser(RequestMaker make);

  std::optional<User> CurrentUser() const override;
  Future<Result<User>> SignInAnonymously() override;
  Future<Result<User>> SignIn(Credential credential) override;
  Future<Result<User>> Link(Credential credential) override;
  Future<Status> Reauthenticate(Credential credential) override;
  Future<Status> ConfirmUser() override;
  Future<Status> DeleteUser() override;
  void SignOut() override;

 private:
  // Operations hold on to the session that they began with, so none of them finishes as another user.
  struct Session {
    User user;
    std::string refresh_token;
    std::string id_token;
    Seconds renew_at{};  // Uptime.

    void TakeTokens(const Json& id, const Json& refresh, const Json& life);
  };
  using SessionPtr = std::shared_ptr<Session>;

  Task<User> CR_SignInAnonymously();
  Task<User> CR_SignIn(Credential credential);
  Task<User> CR_Link(Credential credential);
  Task<> CR_Reauthenticate(Credential credential);
  Task<> CR_ConfirmUser();
  Task<> CR_DeleteUser();
  Task<HttpResponse> CR_Send(SessionPtr session, RequestMaker make);
  Task<> CR_Renew(SessionPtr session);
  // The backend has answered that the session's user is gone.
  void Forget(const SessionPtr& session);

  HttpRequest IdentityRequest(std::string_view operation, const Json& body) const;
  SessionPtr RequireSession() const;
  static SessionPtr ReadSession(const Json& reply);
  void Store() const;

  const BackendSettings& settings_;
  Path file_;
  SessionPtr session_;
};

}  // namespace tidemates::services
