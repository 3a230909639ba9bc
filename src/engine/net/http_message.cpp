/*
 * Builds and reads HTTP messages; both header look-ups share one search that ignores case.
 */
#include "engine/net/http_message.h"

#include "engine/base/strings.h"

namespace tidemates {

namespace {

// The first match wins when a name repeats. The view points into the message's own headers, so it
// must not outlive them.
std::string_view Find(const std::vector<std::pair<std::string, std::string>>& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoreCase(key, name)) return value;
  }
  return {};
}

}  // namespace

std::string_view HttpRequest::Header(std::string_view name) const { return Find(headers, name); }

std::string_view HttpResponse::Header(std::string_view name) const { return Find(headers, name); }

HttpResponse HttpResponse::Failed(HttpFailure failure, std::string detail) {
  return {.failure = failure, .failure_detail = std::move(detail)};
}

std::string HttpResponse::Error() const {
  if (failure != HttpFailure::None) return failure_detail;
  // A status of 404 gives "HTTP 404".
  return Ok() ? "" : "HTTP " + std::to_string(status);
}

}  // namespace tidemates
