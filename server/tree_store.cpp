#include "server/tree_store.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>

namespace tidemates::server {
namespace {

constexpr size_t kMaxDepth = 32;
constexpr size_t kMaxKeyBytes = 768;
constexpr size_t kMaxPathBytes = 2048;         // Each leaf repeats its whole path.
constexpr size_t kMaxLeavesPerWrite = 50'000;  // Each is a row, and other callers wait meanwhile.

void CheckKey(std::string_view key, size_t depth) {
  const auto forbidden = [](unsigned char c) {
    return c < 0x20 || c == 0x7f || std::string_view(".$#[]/").find(static_cast<char>(c)) != std::string_view::npos;
  };
  if (depth > kMaxDepth) throw ApiError(400, "The path is too deep");
  if (key.empty() || key.size() > kMaxKeyBytes || std::ranges::any_of(key, forbidden)) {
    throw ApiError(400, "Invalid key: " + std::string(key.substr(0, 64)));
  }
}

// A node's place as "/a/b/". Its rows are exactly those whose path starts so.
std::string Prefix(std::string_view path) {
  std::string prefix = "/";
  size_t depth = 0;
  for (const std::string& key : PathSegments(path)) {
    CheckKey(key, ++depth);
    prefix += key + '/';
  }
  return prefix;
}

// The first text after all those that start with `prefix`.
std::string PrefixEnd(std::string prefix) {
  ++prefix.back();
  return prefix;
}

std::optional<size_t> ArrayIndex(const std::string& key) {
  size_t index = 0;
  std::from_chars(key.data(), key.data() + key.size(), index);
  return std::to_string(index) == key ? std::optional(index) : std::nullopt;
}

Json ArrayIfDense(Json object) {
  for (const auto& [key, value] : object.items()) {
    const std::optional<size_t> index = ArrayIndex(key);
    if (!index || *index >= 2 * object.size() - 1) return object;
  }
  Json array = Json::array();
  for (auto& [key, value] : object.items()) array[*ArrayIndex(key)] = std::move(value);
  return array;
}

// Builds a node from its sorted (path, value) rows, whose paths agree in their first `offset` bytes.
Json Assemble(std::span<const Sqlite::Row> rows, size_t offset) {
  if (rows.empty()) return nullptr;
  if (rows.front()[0].size() == offset) return Json::parse(rows.front()[1]);
  Json object = Json::object();
  while (!rows.empty()) {
    const std::string& path = rows.front()[0];
    const std::string child = path.substr(0, path.find('/', offset) + 1);
    const auto end = std::ranges::find_if(rows, [&](const Sqlite::Row& row) { return !row[0].starts_with(child); });
    object[child.substr(offset, child.size() - offset - 1)] = Assemble({rows.begin(), end}, child.size());
    rows = {end, rows.end()};
  }
  return ArrayIfDense(std::move(object));
}

size_t CountLeaves(const Json& value) {
  if (!value.is_structured()) return 1;
  size_t count = 0;
  for (const Json& child : value) count += CountLeaves(child);
  return count;
}

void RequireOwner(std::string_view path, const std::string& user_id) {
  const std::string prefix = Prefix(path);
  if (!prefix.starts_with("/" + user_id + "/") && !prefix.starts_with("/inbox/" + user_id + "/")) {
    throw ApiError(401, "Permission denied");
  }
}

}  // namespace

TreeStore::TreeStore(Sqlite& db) : db_(db) {
  db_.Run("CREATE TABLE IF NOT EXISTS leaves (path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID");
}

Json TreeStore::Read(std::string_view path) {
  const std::string prefix = Prefix(path);
  return Assemble(
      db_.Run("SELECT path, value FROM leaves WHERE path >= ? AND path < ? ORDER BY path", {prefix, PrefixEnd(prefix)}),
      prefix.size());
}

void TreeStore::Set(std::string_view path, const Json& value) {
  const std::string prefix = Prefix(path);
  db_.Atomically([&] {
    db_.Run("DELETE FROM leaves WHERE path >= ? AND path < ?", {prefix, PrefixEnd(prefix)});
    if (value.empty()) return;
    // A leaf that gains a child stops being a leaf.
    for (size_t slash = 0; slash != prefix.npos; slash = prefix.find('/', slash + 1)) {
      db_.Run("DELETE FROM leaves WHERE path = ?", {prefix.substr(0, slash + 1)});
    }
    Insert(prefix, std::ranges::count(prefix, '/') - 1, value);
  });
}

void TreeStore::Update(std::string_view path, const Json& changes) {
  if (!changes.is_object()) throw ApiError(400, "An update must be a JSON object");
  std::vector<std::string> targets;
  for (const auto& [key, value] : changes.items()) {
    if (PathSegments(key).empty()) throw ApiError(400, "An update has an empty path");
    targets.push_back(Prefix(key));
  }
  std::ranges::sort(targets);
  const auto overlap = std::ranges::adjacent_find(targets, [](auto& a, auto& b) { return b.starts_with(a); });
  if (overlap != targets.end()) throw ApiError(400, "The paths of an update overlap at " + *overlap);

  db_.Atomically([&] {
    for (const auto& [key, value] : changes.items()) Set(std::string(path) + "/" + key, value);
  });
}

HttpResponse TreeStore::Serve(const Call& call, const std::string& user_id) {
  const std::string path = call.tail.substr(0, call.tail.rfind(".json"));
  const std::string& method = call.request.method;
  const Json body = method == "PUT" || method == "PATCH" ? ParseBody(call.request.body) : Json();
  if (method == "PATCH" && body.is_object() && !body.empty()) {
    for (const auto& [key, value] : body.items()) RequireOwner(path + "/" + key, user_id);
  } else {
    RequireOwner(path, user_id);
  }

  if (CountLeaves(body) > kMaxLeavesPerWrite) throw ApiError(413, "The write has too many values");
  if (std::optional<HttpResponse> tagged = ServeTagged(call, path, body)) return *std::move(tagged);
  if (method == "GET") return JsonReply(Read(path));
  if (method == "PATCH") {
    Update(path, body);
  } else if (method == "PUT" || method == "DELETE") {
    Set(path, body);
  } else {
    throw ApiError(405, "Method not allowed");
  }
  return call.url.Query("print") == "silent" ? HttpResponse{.status = 204} : JsonReply(body);
}

void TreeStore::Insert(const std::string& prefix, size_t depth, const Json& value) {
  if (prefix.size() > kMaxPathBytes) throw ApiError(400, "The path is too long");
  if (value.is_structured()) {
    for (const auto& [key, child] : value.items()) {
      CheckKey(key, depth + 1);
      Insert(prefix + key + '/', depth + 1, child);
    }
  } else if (!value.is_null()) {
    db_.Run("INSERT INTO leaves VALUES (?, ?)", {prefix, value.dump()});
  }
}

}  // namespace tidemates::server
