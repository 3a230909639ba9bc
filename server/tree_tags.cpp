// Version tags of the tree database. A read that asks for one gets the tag of the value it answers with; a write
// that names one ("if-match") lands only while the stored value still has it, and is otherwise answered with 412 and
// the value and tag that it has now.
#include "engine/base/digest.h"
#include "server/tree_store.h"

namespace tidemates::server {
namespace {

constexpr std::string_view kAskHeader = "X-Firebase-ETag";
constexpr std::string_view kConditionHeader = "if-match";

HttpResponse WithTag(HttpResponse response, const Json& value) {
  response.headers.emplace_back("ETag", TreeStore::TagOf(value));
  return response;
}

}  // namespace

// A value reads back with its keys in one order, so equal values have equal tags.
std::string TreeStore::TagOf(const Json& value) { return ToBase64(Sha256(DumpJson(value))); }

std::optional<HttpResponse> TreeStore::ServeTagged(const Call& call, const std::string& path, const Json& body) {
  const std::string& method = call.request.method;
  const bool asks = call.request.Header(kAskHeader) == "true";
  const std::string condition(call.request.Header(kConditionHeader));
  if (!asks && condition.empty()) return std::nullopt;
  if (!condition.empty() && method != "PUT" && method != "DELETE") {
    throw ApiError(400, "Only PUT and DELETE may name a version tag");
  }
  if (method == "GET") {
    const Json value = Read(path, /*bounded=*/true);
    return WithTag(JsonReply(value), value);
  }
  if (method != "PUT" && method != "DELETE") return std::nullopt;

  std::optional<HttpResponse> refusal;
  quota_.Write(
      [&] {
        if (!condition.empty()) {
          if (Json current = Read(path, /*bounded=*/true); TagOf(current) != condition) {
            refusal = WithTag(JsonReply(current, 412), current);
            return;
          }
        }
        SetNode(path, method == "PUT" ? body : Json());
      },
      /*bounded=*/true);
  if (refusal) return refusal;
  const Json stored = Read(path);  // No larger than the write.
  return WithTag(call.url.Query("print") == "silent" ? HttpResponse{.status = 204} : JsonReply(body), stored);
}

}  // namespace tidemates::server
