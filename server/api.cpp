#include "server/api.h"

#include "engine/base/strings.h"

namespace tidemates::server {
namespace {

// Objects keep their order, so finding a key is linear and parsing a very wide one would hold up every caller.
constexpr int kMaxMembers = 10'000;

// In the whole body, so that many wide objects cannot add up either.
constexpr int kMaxTotalMembers = 100'000;

// Builds nothing: a parser that both filters and builds takes quadratic time over a long list of objects.
void RequireBounded(std::string_view body) {
  std::vector<int> members(kMaxJsonDepth + 2);
  int total = 0;
  const auto bound = [&](int depth, Json::parse_event_t event, Json&) {
    if (depth > kMaxJsonDepth) throw ApiError(400, "The JSON is nested too deeply");
    if (event == Json::parse_event_t::object_start) members[depth + 1] = 0;
    if (event == Json::parse_event_t::key && (++members[depth] > kMaxMembers || ++total > kMaxTotalMembers)) {
      throw ApiError(400, "The JSON has too many members");
    }
    return false;
  };
  std::ignore = Json::parse(body, bound, /*allow_exceptions=*/false);
}

}  // namespace

Json ParseBody(std::string_view body) {
  RequireBounded(body);
  Json value = Json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) throw ApiError(400, "The body is not valid JSON");
  return value;
}

HttpResponse JsonReply(const Json& value, int status) {
  return {.status = status, .body = DumpJson(value), .content_type = "application/json"};
}

std::vector<std::string> PathSegments(std::string_view path) { return Split(path, '/', EmptyParts::Drop); }

}  // namespace tidemates::server
