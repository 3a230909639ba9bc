/*
 * Signs users in over REST and sends requests in their name. A coroutine that acts for the
 * signed-in user holds the session it began with across its waits, and that session is compared
 * with session_ before it is ended, so a user who signed in meanwhile stays. SendAsUser, linking,
 * confirming and deleting go through CR_Send, which renews the id token when needed and notices a
 * deleted account. Restore names the file that Store writes; until then nothing is kept.
 */
#include "services/backend/rest/rest_auth.h"

#include <algorithm>

#include "engine/base/strings.h"
#include "engine/net/http.h"
#include "engine/net/url.h"
#include "services/backend/rest/protocol.h"
#include "services/operation.h"
#include "services/state_file.h"

namespace tidemates::services {
namespace {

// An id token counts as stale this long before its end, so that a request does not set out with
// one about to expire.
constexpr Seconds kRenewalMargin = 5min;

// Throws a bad-reply error for a missing, empty or non-text value, so a session is never built
// from a blank id or token.
std::string RequiredText(const Json& value) {
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) ThrowBadReply();
  return value;
}

// The credential travels as a URL-encoded form inside one JSON field. Empty parts are left out: a
// games-service credential gives "providerId=playgames.google.com&code=..." and no token fields.
Json CredentialBody(const Credential& credential) {
  std::string form = "providerId=" + UrlEncode(credential.provider);
  for (const auto& [name, value] : {std::pair{"access_token", &credential.access_token},
                                    {"id_token", &credential.id_token},
                                    {"code", &credential.code},
                                    {"nonce", &credential.nonce}}) {
    if (!value->empty()) form += std::string("&") + name + "=" + UrlEncode(*value);
  }
  return {{"postBody", form}, {"requestUri", "http://localhost"}, {"returnSecureToken", true}};
}

bool TokenRefused(const HttpResponse& response) {
  return response.status == 401 || (response.status == 400 && Contains(response.body, "INVALID_ID_TOKEN"));
}

// Borrows the error mapping of RequireSuccess instead of reading the body a second way. The
// exception ends here, so the caller still gets the refusal as an ordinary response.
bool TellsUserDeleted(const HttpResponse& response) {
  try {
    RequireSuccess(response);
  } catch (const ServiceError& error) {
    return error.Code() == ErrorCode::UserDeleted;
  }
  return false;
}

}  // namespace

void RestAuth::Session::TakeTokens(const Json& id, const Json& refresh, const Json& life) {
  id_token = RequiredText(id);
  refresh_token = RequiredText(refresh);
  // Uptime does not jump when the user sets the clock. A life of 3600 seconds gives renewal after
  // 3300; a life that is no number counts as 0, which puts the time in the past, so the next
  // CR_Send renews first.
  renew_at = DeviceClock().Uptime() + Seconds(AsNumber(life).value_or(0)) - kRenewalMargin;
}

void RestAuth::Restore(Path file) {
  // The same file again keeps the session in memory, with its id token; another file drops it and
  // reads anew.
  if (file == file_) return;
  file_ = std::move(file);
  session_ = nullptr;
  const Json stored = LoadState(file_);
  const auto text = [&stored](std::string_view key) { return AsText(Member(stored, key)).value_or(""); };
  // Both are needed: the id says who it is, and without the refresh token no id token could be
  // obtained. An empty object, as written at sign-out, ends here.
  if (text("userId").empty() || text("refreshToken").empty()) return;
  session_ = std::make_shared<Session>();
  // Dropping empty parts brings an anonymous user back with no providers, which is how
  // CR_SignInAnonymously knows them.
  session_->user = {text("userId"), text("displayName"), Split(text("providers"), ' ', EmptyParts::Drop)};
  // The id token is not stored, so the first CR_Send after a restore starts with a renewal.
  session_->refresh_token = text("refreshToken");
}

std::optional<User> RestAuth::CurrentUser() const { return session_ ? std::optional(session_->user) : std::nullopt; }

Future<Result<User>> RestAuth::SignInAnonymously() { return StartOperation(this, CR_SignInAnonymously()); }

Future<Result<User>> RestAuth::SignIn(Credential credential) {
  return StartOperation(this, CR_SignIn(std::move(credential)));
}

Future<Result<User>> RestAuth::Link(Credential credential) {
  return StartOperation(this, CR_Link(std::move(credential)));
}

Future<Status> RestAuth::Reauthenticate(Credential credential) {
  return StartOperation(this, CR_Reauthenticate(std::move(credential)));
}

Future<Status> RestAuth::ConfirmUser() { return StartOperation(this, CR_ConfirmUser()); }

Future<Status> RestAuth::DeleteUser() { return StartOperation(this, CR_DeleteUser()); }

void RestAuth::SignOut() {
  // Cleared before Store, which writes whatever session_ holds, here an empty object.
  session_ = nullptr;
  Store();
}

// Not a coroutine itself, so with nobody signed in it throws from the call and not from the
// awaited task.
Task<HttpResponse> RestAuth::SendAsUser(RequestMaker make) { return CR_Send(RequireSession(), std::move(make)); }

Task<User> RestAuth::CR_SignInAnonymously() {
  // No providers means anonymous. A user with a provider is not kept but replaced by a new
  // anonymous one.
  if (session_ && session_->user.providers.empty()) co_return session_->user;
  session_ = ReadSession(co_await Exchange(IdentityRequest("signUp", {{"returnSecureToken", true}})));
  Store();
  co_return session_->user;
}

Task<User> RestAuth::CR_SignIn(Credential credential) {
  const SessionPtr session =
      ReadSession(co_await Exchange(IdentityRequest("signInWithIdp", CredentialBody(credential))));
  // ReadSession leaves the providers empty, which would pass for an anonymous user, so they are
  // looked up with the new id token. The session is put in force only afterwards; a failure in
  // either exchange leaves the current user as they were.
  const Json account = co_await Exchange(IdentityRequest("lookup", {{"idToken", session->id_token}}));
  for (const Json& provider : Member(account.at("users").at(0), "providerUserInfo")) {
    session->user.providers.push_back(RequiredText(Member(provider, "providerId")));
  }
  session_ = session;
  Store();
  co_return session->user;
}

Task<User> RestAuth::CR_Link(Credential credential) {
  const SessionPtr session = RequireSession();
  // Sent through CR_Send because the id token goes into the body: the request may have to be built
  // a second time with a renewed token. The captured credential lives in this coroutine's frame,
  // which outlasts the wait.
  const SessionPtr linked = ReadSession(ReadReply(co_await CR_Send(session, [&](const std::string& id_token) {
    Json body = CredentialBody(credential);
    body["idToken"] = id_token;
    return IdentityRequest("signInWithIdp", body);
  })));
  // Linking must not change who is signed in, so an answer for another user is refused before
  // anything is overwritten.
  if (linked->user.id != session->user.id) ThrowBadReply();
  // The reply carries no providers here, so the known ones are carried over and the new one added
  // once. With "facebook.com" known, linking "apple.com" gives both; linking "facebook.com" again
  // changes nothing. The result is then copied into the shared session object, so that others
  // holding it see the new tokens too.
  std::vector<std::string>& providers = linked->user.providers = session->user.providers;
  if (std::ranges::count(providers, credential.provider) == 0) providers.push_back(credential.provider);
  *session = *linked;
  Store();
  co_return session->user;
}

Task<> RestAuth::CR_Reauthenticate(Credential credential) {
  const SessionPtr session = RequireSession();
  Json body = CredentialBody(credential);
  // Keeps an unknown credential from creating a new account while only proof of the present one is
  // wanted.
  body["autoCreate"] = false;
  const SessionPtr renewed = ReadSession(co_await Exchange(IdentityRequest("signInWithIdp", body)));
  if (renewed->user.id != session->user.id) throw ServiceError(ErrorCode::Refused, "USER_MISMATCH");
  // Only the tokens are taken from the reply; the name and providers stay as they were.
  renewed->user = session->user;
  *session = *renewed;
  Store();
}

Task<> RestAuth::CR_ConfirmUser() {
  const SessionPtr session = RequireSession();
  // Sending it forgets a deleted user.
  const Json reply = ReadReply(co_await CR_Send(
      session, [this](const std::string& id_token) { return IdentityRequest("lookup", {{"idToken", id_token}}); }));
  const Json& users = Member(reply, "users");
  // A success that names another user or none proves nothing about this one, so it counts as a bad
  // reply and not as a deleted user.
  if (!users.is_array() || users.empty() || AsText(Member(users[0], "localId")) != session->user.id) ThrowBadReply();
}

Task<> RestAuth::CR_DeleteUser() {
  const SessionPtr session = RequireSession();
  const Json reply = ReadReply(co_await CR_Send(
      session, [this](const std::string& id_token) { return IdentityRequest("delete", {{"idToken", id_token}}); }));
  if (!reply.is_object()) ThrowBadReply();
  // Someone else may have signed in during the wait; their session and stored state are left
  // alone.
  if (session_ == session) SignOut();
}

// Sends once with the present id token if it is still fresh, and renews and sends again if that
// token is refused. A second refusal goes back to the caller as it is, so there is no endless
// retry. The maker may be called twice and must build an equal request each time.
Task<HttpResponse> RestAuth::CR_Send(SessionPtr session, RequestMaker make) {
  std::optional<HttpResponse> response;
  if (!session->id_token.empty() && DeviceClock().Uptime() < session->renew_at) {
    response = co_await Http::Send(make(session->id_token));
    if (TokenRefused(*response)) response.reset();
  }
  if (!response) {
    co_await CR_Renew(session);
    response = co_await Http::Send(make(session->id_token));
  }
  if (TellsUserDeleted(*response)) Forget(session);
  co_return *std::move(response);
}

Task<> RestAuth::CR_Renew(SessionPtr session) {
  // Copied because TakeTokens replaces the session's own; the comparison at the end needs the old
  // one.
  const std::string refresh_token = session->refresh_token;
  try {
    const Json reply = co_await Exchange({.method = "POST",
                                          .url = settings_.token_url + "/v1/token?key=" + UrlEncode(settings_.api_key),
                                          .headers = {{"Content-Type", "application/x-www-form-urlencoded"}},
                                          .body = "grant_type=refresh_token&refresh_token=" + UrlEncode(refresh_token),
                                          .timeout = settings_.timeout});
    session->TakeTokens(Member(reply, "id_token"), Member(reply, "refresh_token"), Member(reply, "expires_in"));
  } catch (const ServiceError& error) {
    // Only the backend's word that the session or the account is gone ends a session; a bad connection never does.
    if (error.Code() == ErrorCode::NotSignedIn && session_ == session) SignOut();
    if (error.Code() == ErrorCode::UserDeleted) Forget(session);
    // The caller's request cannot go out without a token, so the error passes on even after the
    // session has ended.
    throw;
  }
  // Of the tokens only the refresh token is stored, so an unchanged one needs no write.
  if (session->refresh_token != refresh_token) Store();
}

// Unlike SignOut it does not call Store: the file keeps the session, and the next launch can learn
// of the deletion again. Clearing session_ before raising lets listeners find nobody signed in,
// and a second call for the same session raises nothing.
void RestAuth::Forget(const SessionPtr& session) {
  if (session_ != session) return;
  session_ = nullptr;
  user_deleted.Raise(session->user.id);
}

HttpRequest RestAuth::IdentityRequest(std::string_view operation, const Json& body) const {
  const std::string url =
      settings_.identity_url + "/v1/accounts:" + std::string(operation) + "?key=" + UrlEncode(settings_.api_key);
  return JsonRequest("POST", url, body, settings_);
}

RestAuth::SessionPtr RestAuth::RequireSession() const {
  if (!session_) throw ServiceError(ErrorCode::NotSignedIn, "Nobody is signed in");
  return session_;
}

// Builds a session apart from session_, so a reply that lacks an id or token throws without
// touching the current user.
RestAuth::SessionPtr RestAuth::ReadSession(const Json& reply) {
  const auto session = std::make_shared<Session>();
  session->user.id = RequiredText(Member(reply, "localId"));
  session->user.display_name = AsText(Member(reply, "displayName")).value_or("");
  session->TakeTokens(Member(reply, "idToken"), Member(reply, "refreshToken"), Member(reply, "expiresIn"));
  return session;
}

void RestAuth::Store() const {
  if (file_.empty()) return;
  // Providers are joined by spaces, matching the split in Restore.
  const Json state = session_ ? Json{{"userId", session_->user.id},
                                     {"displayName", session_->user.display_name},
                                     {"providers", Join(session_->user.providers, " ")},
                                     {"refreshToken", session_->refresh_token}}
                              : Json::object();
  // With what the frame changes: the wipe of a player's data takes their session along.
  FileCommit::Write(file_, DumpJson(state), FileAccess::OwnerOnly);
}

}  // namespace tidemates::services
