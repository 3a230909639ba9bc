#include "server/document_store.h"

#include <fmt/chrono.h>
#include <fmt/ranges.h>

#include <map>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/net/typed_fields.h"

namespace tidemates::server {
namespace {

const std::string kRoot = "projects/tidemates/databases/(default)/documents/";
constexpr size_t kMaxDocumentBytes = 1 << 20;
constexpr size_t kMaxPathBytes = 1500;
constexpr size_t kMaxFieldDepth = 20;
constexpr size_t kMaxBatch = 500;
// Of the field paths in all the masks of a commit: each is a few steps, but a body may name thousands.
constexpr size_t kMaxMaskPaths = 10'000;
// Of the documents that one commit reads and rewrites, each counted once however many of its writes touch it.
constexpr size_t kMaxCommitBytes = 8 << 20;
// Of an entrant's address, which the index of addresses holds a second time. An address has at most 254.
constexpr size_t kMaxEmailBytes = 320;
// Of a document's two times, which its row holds beside its fields.
constexpr int64_t kTimesBytes = 48;
// The quota's row that says the documents have been counted: no user has an empty id.
constexpr const char* kCountedMark = "";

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

// The user whose quota a document counts against: the one whose id it bears; none outside "users" and the entrants.
std::string_view OwnerOf(std::string_view collection, std::string_view id) {
  return collection == "users" || IsEntrants(collection) ? id : std::string_view();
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

// The fields of a map value, or none.
const Json* MapFields(const Json& typed) {
  if (!typed.is_object()) return nullptr;
  const auto map = typed.find("mapValue");
  if (map == typed.end() || !map->is_object()) return nullptr;
  const auto fields = map->find("fields");
  return fields == map->end() ? nullptr : &*fields;
}

// Finds the typed values of a write's fields, which stay as they are meanwhile, a name at a time in constant time.
class FieldIndex {
 public:
  explicit FieldIndex(const Json& fields) : fields_(fields) {}

  const Json* Find(std::span<const std::string> names) {
    const Json* map = &fields_;
    for (size_t at = 0; map && map->is_object(); ++at) {
      auto& places = places_[map];
      if (places.empty()) {
        for (auto member = map->begin(); member != map->end(); ++member) places.emplace(member.key(), &*member);
      }
      const auto found = places.find(names[at]);
      if (found == places.end()) return nullptr;
      if (at + 1 == names.size()) return found->second;
      map = MapFields(*found->second);
    }
    return nullptr;
  }

 private:
  const Json& fields_;
  std::unordered_map<const Json*, std::unordered_map<std::string_view, const Json*>> places_;
};

// The fields of a stored document as a commit changes them. A map is opened, and its members indexed, only when a
// field path reaches into it, so that a write costs what its paths touch rather than what the document holds.
class Fields {
 public:
  explicit Fields(Json typed) : typed_(std::move(typed)) {}

  // Sets a nested field, or removes it when there is no value. A field on the way that is not a map becomes one.
  void Put(std::span<const std::string> names, const Json* value) {
    Open();
    const auto place = places_.find(names.front());
    Member* member = place == places_.end() ? nullptr : &members_[place->second].second;
    if (member && !member->present) member = nullptr;
    if (!value && !member) return;
    if (names.size() == 1) {
      if (!value) {
        *member = {};
        return;
      }
      if (!member) member = &Add(names.front());
      *member = {.value = *value, .present = true};
      return;
    }
    if (!member) {
      member = &Add(names.front());
      *member = {.present = true};
    }
    if (!member->map) {
      const Json* fields = MapFields(member->value);
      if (!value && !fields) return;
      member->map = std::make_unique<Fields>(fields ? *fields : Json::object());
      member->value = nullptr;
    }
    member->map->Put(names.subspan(1), value);
  }

  Json Take() && {
    if (!opened_) return std::move(typed_);
    Json fields = Json::object();
    auto& out = static_cast<Json::object_t::Container&>(fields.get_ref<Json::object_t&>());
    for (auto& [name, member] : members_) {
      if (!member.present) continue;
      if (member.map) {
        out.emplace_back(std::move(name), Json{{"mapValue", {{"fields", std::move(*member.map).Take()}}}});
      } else {
        out.emplace_back(std::move(name), std::move(member.value));
      }
    }
    return fields;
  }

 private:
  struct Member {
    Json value;
    std::unique_ptr<Fields> map;  // In place of the value, once opened.
    bool present = false;         // A removed member keeps its place until the fields are taken.
  };

  void Open() {
    if (opened_) return;
    opened_ = true;
    for (auto& [name, value] : static_cast<Json::object_t::Container&>(typed_.get_ref<Json::object_t&>())) {
      places_.emplace(name, members_.size());
      members_.emplace_back(name, Member{.value = std::move(value), .present = true});
    }
    typed_ = nullptr;
  }

  Member& Add(const std::string& name) {
    const auto [place, added] = places_.emplace(name, members_.size());
    if (added) members_.emplace_back(name, Member{});
    return members_[place->second].second;
  }

  Json typed_;
  bool opened_ = false;
  std::vector<std::pair<std::string, Member>> members_;
  std::unordered_map<std::string, size_t> places_;
};

// A document that a commit has touched: read once, then changed by each of its writes, and stored once at the end.
struct Touched {
  std::optional<Fields> fields;  // None while there is no document.
  bool changed = false;
  bool removed = false;  // At some point: a document made again afterwards is new.
};

// Applies one of a commit's writes to the document as the commit's earlier writes left it.
void Apply(const Json& write, Touched& document);

const Json& Batch(const Json& body, const char* name) {
  const Json& list = body.at(name);
  if (!list.is_array() || list.size() > kMaxBatch) throw ApiError(400, fmt::format("Invalid list of {}", name));
  return list;
}

}  // namespace

DocumentStore::DocumentStore(Sqlite& db) : db_(db), quota_(db) {
  db_.Run(
      "CREATE TABLE IF NOT EXISTS documents (collection TEXT, id TEXT, fields TEXT NOT NULL,"
      " created TEXT NOT NULL, updated TEXT NOT NULL, PRIMARY KEY (collection, id))");
  db_.Run("CREATE INDEX IF NOT EXISTS documents_by_email ON documents (collection, fields ->> '$.email.stringValue')");
  // For a user's entries in all the events.
  db_.Run("CREATE INDEX IF NOT EXISTS documents_by_id ON documents (id)");
  db_.Atomically([&] {
    if (!db_.Value("SELECT 1 FROM usage WHERE user = ?", {kCountedMark})) CountUsage();
  });
}

int64_t DocumentStore::Footprint(const std::string& collection, const std::string& id) {
  const auto rows = db_.Run(
      "SELECT length(CAST(collection AS BLOB)) + length(CAST(id AS BLOB)) + length(CAST(fields AS BLOB)),"
      " length(CAST(fields ->> '$.email.stringValue' AS BLOB)) FROM documents WHERE collection = ? AND id = ?",
      {collection, id});
  if (rows.empty()) return 0;
  const int64_t row = std::stoll(rows[0][0]) + kTimesBytes;
  const int64_t email = rows[0][1].empty() ? 0 : std::stoll(rows[0][1]);
  // An index entry holds the collection, the address and the document's key.
  return Quota::Cost(row) +
         (email > 0 ? Quota::Cost(static_cast<int64_t>(2 * collection.size() + id.size()) + email) : 0);
}

void DocumentStore::CountUsage() {
  quota_.Write(
      [&] {
        for (const Sqlite::Row& row : db_.Run("SELECT collection, id FROM documents")) {
          quota_.Charge(OwnerOf(row[0], row[1]), Footprint(row[0], row[1]));
        }
      },
      /*bounded=*/false);
  db_.Run("INSERT OR IGNORE INTO usage VALUES (?, 0)", {kCountedMark});
}

std::optional<Json> DocumentStore::Get(std::string_view path) {
  const auto [collection, id] = Locate(path);
  const auto rows =
      db_.Run("SELECT fields, created, updated FROM documents WHERE collection = ? AND id = ?", {collection, id});
  if (rows.empty()) return std::nullopt;
  return std::make_optional<Json>({{"name", kRoot + collection + "/" + id},
                                   {"fields", ParseStored(rows[0][0])},
                                   {"createTime", rows[0][1]},
                                   {"updateTime", rows[0][2]}});
}

void DocumentStore::Set(std::string_view path, const Json& typed_fields, TimePoint now) {
  quota_.Write([&] { Store(path, typed_fields, now); }, /*bounded=*/false);
}

std::string DocumentStore::List() {
  std::string lines;
  db_.Each("SELECT collection, id, fields FROM documents ORDER BY collection, id", {}, [&](Sqlite::Row&& row) {
    lines += fmt::format("{}{}/{} {}", lines.empty() ? "" : "\n", row[0], row[1],
                         FromTypedFields(ParseStored(row[2])).dump());
    return true;
  });
  return lines;
}

void DocumentStore::Delete(std::string_view path) {
  quota_.Write([&] { Remove(path); }, /*bounded=*/false);
}

size_t DocumentStore::Store(std::string_view path, const Json& typed_fields, TimePoint now) {
  const auto [collection, id] = Locate(path);
  const std::string text = typed_fields.dump();
  if (text.size() > kMaxDocumentBytes) throw ApiError(400, "The document is too large");
  const auto email = typed_fields.find("email");
  if (email != typed_fields.end() && email->is_object() && email->contains("stringValue") &&
      email->at("stringValue").is_string() &&
      email->at("stringValue").get_ref<const std::string&>().size() > kMaxEmailBytes) {
    throw ApiError(400, fmt::format("The email is too long: an email has at most {} bytes", kMaxEmailBytes));
  }
  const std::string_view owner = OwnerOf(collection, id);
  quota_.Charge(owner, -Footprint(collection, id));
  db_.Run("INSERT INTO documents VALUES (?1, ?2, ?3, ?4, ?4) ON CONFLICT DO UPDATE SET fields = ?3, updated = ?4",
          {collection, id, text, TimeText(now)});
  quota_.Charge(owner, Footprint(collection, id));
  return text.size();
}

void DocumentStore::Remove(std::string_view path) {
  const auto [collection, id] = Locate(path);
  quota_.Charge(OwnerOf(collection, id), -Footprint(collection, id));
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
  const Json& writes = Batch(body, "writes");
  size_t mask_paths = 0;
  for (const Json& write : writes) {
    if (write.contains("updateMask")) mask_paths += write.at("updateMask").value("fieldPaths", Json::array()).size();
  }
  if (mask_paths > kMaxMaskPaths) {
    throw ApiError(400, fmt::format("The masks are too long: a commit names at most {} field paths", kMaxMaskPaths));
  }

  Json results = Json::array();
  quota_.Write(
      [&] {
        std::map<std::string, Touched> touched;  // By path.
        size_t bytes = 0;
        const auto count = [&bytes](size_t more) {
          if ((bytes += more) > kMaxCommitBytes) {
            throw ApiError(400,
                           fmt::format("The commit is too large: it may read and rewrite at most {} MiB of documents",
                                       kMaxCommitBytes >> 20));
          }
        };
        for (const Json& write : writes) {
          const bool deleting = write.contains("delete");
          const std::string path = OwnPath(deleting ? write.at("delete") : write.at("update").at("name"), user_id);
          auto [document, first] = touched.try_emplace(path);
          if (first) {
            const auto [collection, id] = Locate(path);
            if (const std::optional<std::string> stored =
                    db_.Value("SELECT fields FROM documents WHERE collection = ? AND id = ?", {collection, id})) {
              count(stored->size());
              document->second.fields.emplace(ParseStored(*stored));
            }
          }
          Apply(write, document->second);
          results.push_back({{"updateTime", TimeText(now)}});
        }
        for (auto& [path, document] : touched) {
          if (!document.changed) continue;
          if (document.removed) Remove(path);
          if (!document.fields) continue;
          count(Store(path, std::move(*document.fields).Take(), now));
        }
      },
      /*bounded=*/true);
  return {{"writeResults", results}, {"commitTime", TimeText(now)}};
}

namespace {

void Apply(const Json& write, Touched& document) {
  if (write.contains("updateTransforms")) throw ApiError(400, "Field transforms are not supported");
  if (write.contains("currentDocument") && write.at("currentDocument").at("exists") != document.fields.has_value()) {
    throw document.fields ? ApiError(409, "The document already exists") : ApiError(404, "No such document");
  }
  document.changed = true;
  if (write.contains("delete")) {
    document.fields.reset();
    document.removed = true;
    return;
  }

  const Json& update = write.at("update");
  const Json given = update.value("fields", Json::object());
  FromTypedFields(given);  // Throws for a malformed value.
  if (!write.contains("updateMask")) {
    document.fields.emplace(given);
    return;
  }
  if (!document.fields) document.fields.emplace(Json::object());
  FieldIndex index(given);
  for (const Json& field_path : write.at("updateMask").value("fieldPaths", Json::array())) {
    const std::vector<std::string> names = FieldNames(field_path.get<std::string>());
    document.fields->Put(names, index.Find(names));
  }
}

}  // namespace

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
  if (query.at("from").at(0).value("allDescendants", false)) return RunGroupQuery(parent, query, user_id, now);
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

// The rules let a user list, of all the events, only the entries that name them as "userId": no other query could be
// shown to list nothing of another's. Of those, only the entries that bear the user's id come, being theirs.
Json DocumentStore::RunGroupQuery(const std::string& parent, const Json& query, const std::string& user_id,
                                  TimePoint now) {
  const Json& filter = query.at("where").at("fieldFilter");
  if (query.at("from").at(0).at("collectionId") != "USERS" || filter.at("op") != "EQUAL" ||
      FieldNames(filter.at("field").at("fieldPath").get<std::string>()) != std::vector<std::string>{"userId"} ||
      FromTypedValue(filter.at("value")) != user_id) {
    throw ApiError(403, "Missing or insufficient permissions.");
  }
  const std::vector<std::string> within = PathSegments(parent);
  Json results = Json::array();
  size_t bytes = 0;
  for (const Sqlite::Row& row :
       db_.Run("SELECT collection FROM documents WHERE id = ?1 AND fields ->> '$.userId.stringValue' = ?1 ORDER BY "
               "collection",
               {user_id})) {
    const std::vector<std::string> segments = PathSegments(row[0]);
    if (!IsEntrants(row[0]) || segments.size() < within.size() ||
        !std::equal(within.begin(), within.end(), segments.begin())) {
      continue;
    }
    const std::optional<Json> document = Get(row[0] + "/" + user_id);
    if (!document) continue;
    if ((bytes += document->dump().size()) > kMaxBodyBytes) throw ApiError(400, "The answer is too large");
    results.push_back({{"document", *document}, {"readTime", TimeText(now)}});
  }
  // An answer without a document still says when it was read.
  if (results.empty()) results.push_back({{"readTime", TimeText(now)}});
  return results;
}

}  // namespace tidemates::server
