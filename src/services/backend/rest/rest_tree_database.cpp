#include "services/backend/rest/rest_tree_database.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/base/strings.h"
#include "engine/net/url.h"
#include "services/backend/rest/protocol.h"
#include "services/operation.h"

namespace tidemates::services {
namespace {

std::string CleanPath(const std::string& path) {
  if (path.find_first_of(".$#[]") != path.npos) throw ServiceError(ErrorCode::Refused, "Invalid path: " + path);
  return Join(Split(path, '/', EmptyParts::Drop), "/");
}

// The protocol promises no order.
void SortKeys(Json& node) {
  if (!node.is_structured()) return;
  for (Json& child : node) SortKeys(child);
  if (!node.is_object()) return;

  std::vector<std::tuple<bool, int, std::string>> order;
  for (const auto& [key, value] : node.items()) {
    const std::optional<int> number = ParseInt(key);
    order.emplace_back(!number, number.value_or(0), key);
  }
  if (std::ranges::is_sorted(order)) return;
  std::ranges::sort(order);
  Json sorted = Json::object();
  for (const auto& [is_text, number, key] : order) sorted[key] = std::move(node[key]);
  node = std::move(sorted);
}

// The protocol's names for asking for a version tag, for naming one, and for the tag in an answer.
constexpr std::string_view kAskForTag = "X-Firebase-ETag";
constexpr std::string_view kCondition = "if-match";
constexpr std::string_view kTag = "ETag";
constexpr int kChanged = 412;

std::string RequireTag(const HttpResponse& response) {
  const std::string_view tag = response.Header(kTag);
  if (tag.empty()) ThrowBadReply();
  return std::string(tag);
}

}  // namespace

Future<Result<Json>> RestTreeDatabase::Read(std::string path) { return StartOperation(this, CR_Read(std::move(path))); }

Future<Status> RestTreeDatabase::Set(std::string path, Json value) {
  return StartOperation(this, CR_Write("PUT", std::move(path), std::move(value)));
}

Future<Status> RestTreeDatabase::Update(std::string path, Json changes) {
  return StartOperation(this, CR_Update(std::move(path), std::move(changes)));
}

Future<Status> RestTreeDatabase::Remove(std::string path) {
  return StartOperation(this, CR_Write("DELETE", std::move(path), nullptr));
}

Future<Result<TaggedJson>> RestTreeDatabase::ReadTagged(std::string path) {
  return StartOperation(this, CR_ReadTagged(std::move(path)));
}

Future<Result<TaggedWrite>> RestTreeDatabase::SetIf(std::string path, Json value, std::string tag) {
  return StartOperation(this, CR_SetIf(std::move(path), std::move(value), std::move(tag)));
}

Task<Json> RestTreeDatabase::CR_Read(std::string path) {
  const std::string address = Address(path);
  Json value = ReadReply(co_await auth_.SendAsUser([&](const std::string& id_token) {
    return JsonRequest("GET", address + "&auth=" + UrlEncode(id_token), nullptr, settings_);
  }));
  SortKeys(value);
  co_return value;
}

Task<> RestTreeDatabase::CR_Write(std::string method, std::string path, Json body) {
  const std::string address = Address(path) + "&print=silent";
  const HttpResponse response = co_await auth_.SendAsUser([&](const std::string& id_token) {
    return JsonRequest(method, address + "&auth=" + UrlEncode(id_token), body, settings_);
  });
  RequireSuccess(response);
  // A captive portal's page is a 200; only the database acknowledges with no content.
  if (response.status != 204) ThrowBadReply();
}

Task<> RestTreeDatabase::CR_Update(std::string path, Json changes) {
  Json body = Json::object();
  for (auto& [key, value] : changes.items()) body[CleanPath(key)] = std::move(value);
  co_await CR_Write("PATCH", std::move(path), std::move(body));
}

Task<TaggedJson> RestTreeDatabase::CR_ReadTagged(std::string path) {
  const std::string address = Address(path);
  const HttpResponse response = co_await auth_.SendAsUser([&](const std::string& id_token) {
    HttpRequest request = JsonRequest("GET", address + "&auth=" + UrlEncode(id_token), nullptr, settings_);
    request.headers.emplace_back(kAskForTag, "true");
    return request;
  });
  TaggedJson read{.value = ReadReply(response), .tag = RequireTag(response)};
  SortKeys(read.value);
  co_return read;
}

Task<TaggedWrite> RestTreeDatabase::CR_SetIf(std::string path, Json value, std::string tag) {
  // No echo of what was written: the answer is its new tag alone.
  const std::string address = Address(path) + "&print=silent";
  const std::string method = value.is_null() ? "DELETE" : "PUT";
  const HttpResponse response = co_await auth_.SendAsUser([&](const std::string& id_token) {
    HttpRequest request = JsonRequest(method, address + "&auth=" + UrlEncode(id_token), value, settings_);
    request.headers.emplace_back(kCondition, tag);
    request.headers.emplace_back(kAskForTag, "true");
    return request;
  });
  if (response.failure == HttpFailure::None && response.status == kChanged) {
    // A refusal that does not say what the node holds says only that the tag is stale.
    std::optional<Json> current = TryParseJson(response.body);
    const std::string_view current_tag = response.Header(kTag);
    if (!current || current_tag.empty()) co_return TaggedWrite{.written = false};
    TaggedWrite refused{.written = false, .now = {.value = *std::move(current), .tag = std::string(current_tag)}};
    SortKeys(refused.now.value);
    co_return refused;
  }
  RequireSuccess(response);
  // Not every database names the new tag in its acknowledgement, nor answers with no content: without a tag, the next
  // conditional write reads it first. A captive portal's page is a 200 too, but no database answers with a page.
  if (!response.body.empty() && !TryParseJson(response.body)) ThrowBadReply();
  co_return TaggedWrite{.written = true, .now = {.value = std::move(value), .tag = std::string(response.Header(kTag))}};
}

std::string RestTreeDatabase::Address(const std::string& path) const {
  // A hosted database is named by its host; a local host serves several and needs "ns".
  const std::string& database = settings_.database_url;
  const std::string name = database.starts_with("https://") ? "" : "ns=" + UrlEncode(settings_.project_id);
  return database + "/" + UrlEncode(CleanPath(path), "/") + ".json?" + name;
}

}  // namespace tidemates::services
