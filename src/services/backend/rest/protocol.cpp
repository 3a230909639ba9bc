/*
 * Builds JSON requests and turns answers into either parsed JSON or a ServiceError. Exchange sends
 * and hands the answer to ReadReply, which calls RequireSuccess before it parses, so a refusal is
 * reported with its reason and not as a bad reply.
 */
#include "services/backend/rest/protocol.h"

#include "engine/net/http.h"
#include "services/result.h"

namespace tidemates::services {
namespace {

constexpr size_t kMaxReasonLength = 200;

// Refusals read {"error": "reason"} or {"error": {"message": "reason"}}, alone or in a list.
std::string Reason(const HttpResponse& response) {
  const Json body = TryParseJson(response.body).value_or(Json());
  // A list is judged by its first element: [{"error": {"message": "TOKEN_EXPIRED"}}] yields
  // "TOKEN_EXPIRED".
  const Json& error = Member(body.is_array() && !body.empty() ? body[0] : body, "error");
  const Json& reason = error.is_object() ? Member(error, "message") : error;
  return reason.is_string() ? reason.get<std::string>().substr(0, kMaxReasonLength) : response.Error();
}

// The named reasons count only with status 400 and are matched as prefixes, since the backend may
// add details after the name. Thus 400 with "EMAIL_EXISTS" is CredentialInUse, 400 with an
// unlisted reason is Refused, and 503 is Unavailable.
ErrorCode CodeOf(int status, const std::string& reason) {
  static constexpr std::pair<std::string_view, ErrorCode> kReasons[] = {
      {"FEDERATED_USER_ID_ALREADY_LINKED", ErrorCode::CredentialInUse},
      {"EMAIL_EXISTS", ErrorCode::CredentialInUse},
      {"INVALID_ID_TOKEN", ErrorCode::NotSignedIn},
      {"INVALID_REFRESH_TOKEN", ErrorCode::NotSignedIn},
      {"TOKEN_EXPIRED", ErrorCode::NotSignedIn},
      {"USER_NOT_FOUND", ErrorCode::UserDeleted},
      {"USER_DISABLED", ErrorCode::NotSignedIn},
  };
  for (const auto& [text, code] : kReasons) {
    if (status == 400 && reason.starts_with(text)) return code;
  }
  if (status == 401 || status == 403) return ErrorCode::PermissionDenied;
  if (status == 429) return ErrorCode::Throttled;
  return status >= 500 ? ErrorCode::Unavailable : ErrorCode::Refused;
}

}  // namespace

HttpRequest JsonRequest(std::string method, std::string url, const Json& body, const BackendSettings& settings) {
  // Worked out before the method is moved into the request below. For GET and DELETE the given
  // body is ignored.
  const bool has_body = method != "GET" && method != "DELETE";
  return {.method = std::move(method),
          .url = std::move(url),
          .headers = {{"Content-Type", "application/json"}},
          .body = has_body ? DumpJson(body) : "",
          .timeout = settings.timeout};
}

void RequireSuccess(const HttpResponse& response) {
  // Without an answer there is no status or reason to read, so this check comes first.
  if (response.failure != HttpFailure::None) throw ServiceError(ErrorCode::Network, response.Error());
  if (response.Ok()) return;
  const std::string reason = Reason(response);
  throw ServiceError(CodeOf(response.status, reason), reason);
}

Json ReadReply(const HttpResponse& response) {
  RequireSuccess(response);
  std::optional<Json> reply = TryParseJson(response.body);
  // Any valid JSON passes, even null or a list; callers check the shape themselves.
  if (!reply) ThrowBadReply();
  return *std::move(reply);
}

Task<Json> Exchange(HttpRequest request) { co_return ReadReply(co_await Http::Send(std::move(request))); }

void ThrowBadReply() { throw ServiceError(ErrorCode::BadReply, "The reply is not in the expected form"); }

}  // namespace tidemates::services
