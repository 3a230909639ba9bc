#include "server/document_store.h"

#include <fmt/chrono.h>
#include <fmt/ranges.h>

#include <span>
#include <vector>

#include "engine/net/typed_fields.h"

namespace tidemates::server {
namespace {

const std::string kRoot = "projects/tidemates/databases/(default)/documents/";
constexpr size_t kMaxDocumentBytes = 1 << 20;
constexpr size_t kMaxPathBytes = 1500;
constexpr size_t kMaxFieldDepth = 20;
constexpr size_t kMaxBatch = 500;

struct Place {
  std::string collection;
  std::string id;
};

Place Locate(std::string_view path) {
  std::vector<std::string> segments = PathSegments(path);
  if (segments.empty() || segments.size() % 2 != 0 || path.size() > kMaxPathBytes) {
    throw ApiError(400, "A document's path is pairs of a collection and an id");
  }
  std::string id = std::move(segments.back());
  segments.pop_back();
  return {fmt::to_string(fmt::join(segments, "/")), std::move(id)};
}

bool IsEntrants(std::string_view collection) {
  const std::vector<std::string> s = PathSegments(collection);
  return s.size() == 5 && s[0] == "ENVS" && s[2] == "EVENTS" && s[4] == "USERS";
}

// The path of the document with the full name `name`, which must be the user's own.
std::string OwnPath(const std::string& name, const std::string& user_id) {
  if (!name.starts_with(kRoot)) throw ApiError(400, "The document is not in this database");
  std::string path = name.substr(kRoot.size());
  const Place place = Locate(path);
  if (place.id != user_id || (place.collection != "users" && !IsEntrants(place.collection))) {
    throw ApiError(403, "Missing or insufficient permissions.");
  }
  return path;
}

std::string TimeText(TimePoint instant) {
  const int64_t ms = instant.time_since_epoch().count();
  return fmt::format("{:%FT%T}.{:03}Z", fmt::gmtime(static_cast<std::time_t>(ms / 1000)), ms % 1000);
}

// Splits "a.`b.c`" into its field names.
std::vector<std::string> FieldNames(std::string_view path) {
  std::vector<std::string> names(1);
  bool quoted = false;
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '`') {
      quoted = !quoted;
    } else if (path[i] == '.' && !quoted) {
      names.emplace_back();
    } else {
      if (path[i] == '\\' && i + 1 < path.size()) ++i;
      names.back() += path[i];
    }
  }
  if (quoted || path.empty() || names.size() > kMaxFieldDepth) throw ApiError(400, "Invalid field path");
  return names;
}

std::optional<Json> FindField(const Json& fields, std::span<const std::string> names) {
  const auto found = fields.find(names.front());
  if (found == fields.end()) return std::nullopt;
  if (names.size() == 1) return std::make_optional<Json>(*found);
  return FindField(found->value("/mapValue/fields"_json_pointer, Json::object()), names.subspan(1));
}

// Sets a nested field, or removes it when there is no value.
void PutField(Json& fields, std::span<const std::string> names, const std::optional<Json>& value) {
  if (!value && !FindField(fields, names)) return;
  if (names.size() > 1) {
    Json& parent = fields[names.front()];
    if (!parent.contains("mapValue")) parent = ToTypedValue(Json::object());
    PutField(parent["mapValue"]["fields"], names.subspan(1), value);
  } else if (value) {
    fields[names.front()] = *value;
  } else {
    fields.erase(names.front());
  }
}

const Json& Batch(const Json& body, const char* name) {
  const Json& list = body.at(name);
  if (!list.is_array() || list.size() > kMaxBatch) throw ApiError(400, fmt::format("Invalid list of {}", name));
  return list;
}

}  // namespace

DocumentStore::DocumentStore(Sqlite& db) : db_(db) {
  db_.Run(
      "CREATE TABLE IF NOT EXISTS documents (collection TEXT, id TEXT, fields TEXT NOT NULL,"
      " created TEXT NOT NULL, updated TEXT NOT NULL, PRIMARY KEY (collection, id))");
  db_.Run("CREATE INDEX IF NOT EXISTS documents_by_email ON documents (collection, fields ->> '$.email.stringValue')");
}

std::optional<Json> DocumentStore::Get(std::string_view path) {
  const auto [collection, id] = Locate(path);
  const auto rows =
      db_.Run("SELECT fields, created, updated FROM documents WHERE collection = ? AND id = ?", {collection, id});
  if (rows.empty()) return std::nullopt;
  return std::make_optional<Json>({{"name", kRoot + collection + "/" + id},
                                   {"fields", Json::parse(rows[0][0])},
                                   {"createTime", rows[0][1]},
                                   {"updateTime", rows[0][2]}});
}

void DocumentStore::Set(std::string_view path, const Json& typed_fields, TimePoint now) {
  const auto [collection, id] = Locate(path);
  const std::string text = typed_fields.dump();
  if (text.size() > kMaxDocumentBytes) throw ApiError(400, "The document is too large");
  db_.Run("INSERT INTO documents VALUES (?1, ?2, ?3, ?4, ?4) ON CONFLICT DO UPDATE SET fields = ?3, updated = ?4",
          {collection, id, text, TimeText(now)});
}

void DocumentStore::Delete(std::string_view path) {
  const auto [collection, id] = Locate(path);
  db_.Run("DELETE FROM documents WHERE collection = ? AND id = ?", {collection, id});
}

HttpResponse DocumentStore::Serve(const Call& call, const std::string& user_id) {
  if (call.request.method == "GET") {
    const std::optional<Json> document = Get(OwnPath(kRoot + call.tail, user_id));
    if (!document) throw ApiError(404, "No such document");
    return JsonReply(*document);
  }
  if (call.request.method != "POST") throw ApiError(405, "Method not allowed");
  const Json body = ParseBody(call.request.body);
  if (call.tail == ":commit") return JsonReply(Commit(body, user_id, call.now));
  if (call.tail == ":batchGet") return JsonReply(BatchGet(body, user_id, call.now));
  if (!call.tail.ends_with(":runQuery")) throw ApiError(404, "No such document operation");
  return JsonReply(RunQuery(call.tail.substr(0, call.tail.rfind(':')), body.at("structuredQuery"), user_id, call.now));
}

Json DocumentStore::Commit(const Json& body, const std::string& user_id, TimePoint now) {
  Json results = Json::array();
  db_.Atomically([&] {
    for (const Json& write : Batch(body, "writes")) {
      Apply(write, user_id, now);
      results.push_back({{"updateTime", TimeText(now)}});
    }
  });
  return {{"writeResults", results}, {"commitTime", TimeText(now)}};
}

void DocumentStore::Apply(const Json& write, const std::string& user_id, TimePoint now) {
  const bool deleting = write.contains("delete");
  const std::string path = OwnPath(deleting ? write.at("delete") : write.at("update").at("name"), user_id);
  if (write.contains("updateTransforms")) throw ApiError(400, "Field transforms are not supported");
  const std::optional<Json> stored = Get(path);
  if (write.contains("currentDocument") && write.at("currentDocument").at("exists") != stored.has_value()) {
    throw stored ? ApiError(409, "The document already exists") : ApiError(404, "No such document");
  }
  if (deleting) return Delete(path);

  const Json given = write.at("update").value("fields", Json::object());
  FromTypedFields(given);  // Throws for a malformed value.
  if (!write.contains("updateMask")) return Set(path, given, now);

  Json merged = stored ? stored->at("fields") : Json::object();
  for (const Json& field_path : write.at("updateMask").value("fieldPaths", Json::array())) {
    const std::vector<std::string> names = FieldNames(field_path.get<std::string>());
    PutField(merged, names, FindField(given, names));
  }
  Set(path, merged, now);
}

Json DocumentStore::BatchGet(const Json& body, const std::string& user_id, TimePoint now) {
  Json results = Json::array();
  size_t bytes = 0;
  for (const Json& name : Batch(body, "documents")) {
    const std::optional<Json> document = Get(OwnPath(name, user_id));
    if (document && (bytes += document->dump().size()) > kMaxBodyBytes) throw ApiError(400, "The batch is too large");
    results.push_back({{document ? "found" : "missing", document.value_or(name)}, {"readTime", TimeText(now)}});
  }
  return results;
}

Json DocumentStore::RunQuery(const std::string& parent, const Json& query, const std::string& user_id, TimePoint now) {
  const std::string collection_id = query.at("from").at(0).at("collectionId");
  const std::string own_path = OwnPath(kRoot + parent + "/" + collection_id + "/" + user_id, user_id);
  const std::string collection = Locate(own_path).collection;
  const Json& filter = query.at("where").at("fieldFilter");
  if (filter.at("op") != "EQUAL") throw ApiError(400, "Only equality filters are supported");
  const std::vector<std::string> names = FieldNames(filter.at("field").at("fieldPath").get<std::string>());
  const Json wanted = FromTypedValue(filter.at("value"));

  Json result = {{"readTime", TimeText(now)}};
  const std::optional<Json> own = Get(own_path);
  const std::optional<Json> own_value = own ? FindField(own->at("fields"), names) : std::nullopt;
  if (own_value && FromTypedValue(*own_value) == wanted) {
    result["document"] = *own;
  } else if (IsEntrants(collection) && names == std::vector<std::string>{"email"} && wanted.is_string() &&
             db_.Value("SELECT 1 FROM documents WHERE collection = ? AND fields ->> '$.email.stringValue' = ? LIMIT 1",
                       {collection, wanted.get<std::string>()})) {
    // An entrant may learn that an address is taken, but nothing of who took it: not even the document's id.
    result["document"] = {
        {"name", kRoot + collection + "/withheld"}, {"createTime", TimeText(now)}, {"updateTime", TimeText(now)}};
  }
  return Json::array({result});
}

}  // namespace tidemates::server
