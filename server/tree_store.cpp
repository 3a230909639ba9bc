#include "server/tree_store.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <span>

#include "engine/base/log.h"
#include "engine/base/strings.h"

namespace tidemates::server {
namespace {

constexpr size_t kMaxDepth = 32;
constexpr size_t kMaxKeyBytes = 768;
constexpr size_t kMaxPathBytes = 2048;         // Each leaf repeats its whole path.
constexpr size_t kMaxLeavesPerWrite = 50'000;  // Each is a row, and other callers wait meanwhile.
// Of the rows that one write may store, leaves and the nodes above them up to the root, and of their bytes: a path
// 30 keys deep is 30 rows, and each repeats its whole path.
constexpr size_t kMaxRowsPerWrite = 60'000;
constexpr size_t kMaxBytesPerWrite = 16 << 20;
// Of any node in a user's own part of the tree. The game's widest, the progress of its quests, has fewer than 200.
constexpr int64_t kMaxChildren = 2'000;
// Of what a caller reads at once, so that a node grown by many writes holds up the others no longer than the largest
// write does, and its answer stays small. The game reads its own node whole, and that is far smaller.
constexpr size_t kMaxLeavesPerRead = 100'000;
constexpr size_t kMaxBytesPerRead = 16 << 20;  // Of the keys below the node read, and the values.

void CheckKey(std::string_view key, size_t depth) {
  const auto forbidden = [](unsigned char c) {
    return c < 0x20 || c == 0x7f || std::string_view(".$#[]/").find(static_cast<char>(c)) != std::string_view::npos;
  };
  if (depth > kMaxDepth) throw ApiError(400, "The path is too deep");
  if (key.empty() || key.size() > kMaxKeyBytes || std::ranges::any_of(key, forbidden) || !IsValidUtf8(key)) {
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

// The node that holds the node at `prefix`, which is not the root.
std::string Parent(std::string_view prefix) {
  return std::string(prefix.substr(0, prefix.rfind('/', prefix.size() - 2) + 1));
}

// The root holds the users and the inbox holds their inboxes: only the nodes below grow at a user's wish.
bool HoldsUsers(std::string_view prefix) { return prefix == "/" || prefix == "/inbox/"; }

void RequireWidth(std::string_view prefix, int64_t children) {
  if (children > kMaxChildren && !HoldsUsers(prefix)) {
    throw ApiError(400, fmt::format("Too many children: a node holds at most {}", kMaxChildren));
  }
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
  // The children come in order and each once, so each is appended: finding its place would cost the square of the
  // width.
  auto& members = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
  while (!rows.empty()) {
    const std::string& path = rows.front()[0];
    const std::string child = path.substr(0, path.find('/', offset) + 1);
    const auto end = std::ranges::find_if(rows, [&](const Sqlite::Row& row) { return !row[0].starts_with(child); });
    members.emplace_back(child.substr(offset, child.size() - offset - 1), Assemble({rows.begin(), end}, child.size()));
    rows = {end, rows.end()};
  }
  return ArrayIfDense(std::move(object));
}

// How deeply the containers of a stored JSON text nest, without building it.
size_t NestingOf(std::string_view text) {
  size_t depth = 0;
  size_t deepest = 0;
  bool quoted = false;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (quoted) {
      if (c == '\\') ++at;
      quoted = c != '"';
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

// Whether the row, its path below the node read, can be built and written back without a stack as deep as its
// nesting: only a damaged or hand-edited database holds one that cannot, as a write is refused past the same depth.
bool WithinNesting(std::string_view prefix, const Sqlite::Row& row) {
  const size_t levels = std::ranges::count(row[0], '/') + NestingOf(row[1]);
  if (levels <= static_cast<size_t>(kMaxJsonDepth)) return true;
  Log::Error("The stored value at {:.120} is nested more than {} levels deep, and is left out of the read",
             fmt::format("{}{}", prefix, row[0]), kMaxJsonDepth);
  return false;
}

size_t CountLeaves(const Json& value) {
  if (!value.is_structured()) return 1;
  size_t count = 0;
  for (const Json& child : value) count += CountLeaves(child);
  return count;
}

// The user whose quota the node at `prefix` counts against; none for the root and the inbox itself.
std::string_view OwnerOf(std::string_view prefix) {
  std::string_view rest = prefix.substr(1);
  if (rest.starts_with("inbox/")) rest.remove_prefix(6);
  const size_t end = rest.find('/');
  return end == std::string_view::npos ? std::string_view() : rest.substr(0, end);
}

int64_t Cost(int64_t bytes) { return Quota::Cost(bytes); }
int64_t Cost(const std::string& bytes) { return Cost(std::stoll(bytes)); }

struct Footprint {
  size_t rows = 0;
  size_t bytes = 0;
};

// About what storing `value` below a path of `path_bytes` takes: a row for each value and each node, and their cost.
void Measure(const Json& value, size_t path_bytes, Footprint& footprint) {
  if (value.is_null()) return;
  ++footprint.rows;
  const size_t value_bytes = value.is_string() ? value.get_ref<const std::string&>().size() : 1;
  footprint.bytes += Cost(static_cast<int64_t>(path_bytes + value_bytes));
  if (value.is_object()) {
    for (const auto& [key, child] : value.items()) Measure(child, path_bytes + key.size() + 1, footprint);
  } else if (value.is_array()) {
    for (size_t index = 0; index < value.size(); ++index) {
      Measure(value[index], path_bytes + std::to_string(index).size() + 1, footprint);
    }
  }
}

// Refuses, before anything is written, a write that might store more than one write may: its values, and every node
// above each of its paths, as though none of them were there yet.
void RequireFootprint(std::string_view path, const Json& value, bool update) {
  Footprint footprint;
  const auto add = [&footprint](std::string_view target, const Json& stored) {
    const std::string prefix = Prefix(target);
    for (size_t slash = prefix.find('/', 1); slash + 1 < prefix.size(); slash = prefix.find('/', slash + 1)) {
      ++footprint.rows;
      footprint.bytes += Cost(static_cast<int64_t>(slash + 1));
    }
    Measure(stored, prefix.size(), footprint);
  };
  if (update && value.is_object()) {
    for (const auto& [key, stored] : value.items()) add(std::string(path) + "/" + key, stored);
  } else {
    add(path, value);
  }
  if (footprint.rows > kMaxRowsPerWrite || footprint.bytes > kMaxBytesPerWrite) {
    throw ApiError(413, fmt::format("The write is too large: a write stores at most {} rows and {} MiB",
                                    kMaxRowsPerWrite, kMaxBytesPerWrite >> 20));
  }
}

void RequireOwner(std::string_view path, const std::string& user_id) {
  const std::string prefix = Prefix(path);
  if (!prefix.starts_with("/" + user_id + "/") && !prefix.starts_with("/inbox/" + user_id + "/")) {
    throw ApiError(401, "Permission denied");
  }
}

// The query parameters of a request, as the hosted protocol defines them. A read may ask for some of a node's children:
// ordered by key, by value or by a child's value, from `startAt` to `endAt` or `equalTo` one, the first or last few.
struct Query {
  enum class Order { kNone, kKey, kValue, kChild };
  Order order = Order::kNone;
  std::vector<std::string> child;  // Of kChild: its path below each child.
  std::optional<Json> start;
  std::optional<Json> end;
  std::optional<size_t> first;
  std::optional<size_t> last;
  bool shallow = false;
  bool pretty = false;
  bool silent = false;
};

// What the hosted protocol knows besides these is refused by name, not ignored: a caller would take the whole node
// for the part it asked for.
constexpr std::array<std::string_view, 10> kQueryParameters = {
    "auth", "ns", "print", "shallow", "orderBy", "limitToFirst", "limitToLast", "startAt", "endAt", "equalTo"};

Json QueryValue(const UrlQuery& query, const std::string& name) {
  const std::optional<Json> value = TryParseJson(query.at(name));
  if (!value || value->is_structured()) throw ApiError(400, name + " must be a JSON string, number, boolean or null");
  return *value;
}

size_t QueryLimit(const UrlQuery& query, const std::string& name) {
  const std::optional<int64_t> limit = ParseInt64(query.at(name));
  if (!limit || *limit <= 0) throw ApiError(400, name + " must be a positive integer");
  return static_cast<size_t>(*limit);
}

Query ReadQuery(const Call& call) {
  const UrlQuery& given = call.url.query;
  for (const auto& [name, value] : given) {
    if (std::ranges::find(kQueryParameters, name) == kQueryParameters.end()) {
      throw ApiError(400, "Unsupported query parameter: " + name.substr(0, 64));
    }
  }
  const auto has = [&given](const char* name) { return given.contains(name); };
  Query query;
  if (has("print")) {
    query.silent = given.at("print") == "silent";
    query.pretty = given.at("print") == "pretty";
    if (!query.silent && !query.pretty) throw ApiError(400, "print must be pretty or silent");
  }
  if (has("shallow")) {
    if (given.at("shallow") != "true" && given.at("shallow") != "false") {
      throw ApiError(400, "shallow must be true or false");
    }
    query.shallow = given.at("shallow") == "true";
  }
  const bool filtered = has("limitToFirst") || has("limitToLast") || has("startAt") || has("endAt") || has("equalTo");
  if (!has("orderBy")) {
    if (filtered) throw ApiError(400, "orderBy must be defined when other query parameters are defined");
    return query;
  }
  if (call.request.method != "GET") throw ApiError(400, "Only a read takes orderBy");
  if (query.shallow) throw ApiError(400, "Mixing 'shallow' and querying parameters is not supported");
  const std::optional<Json> order = TryParseJson(given.at("orderBy"));
  if (!order || !order->is_string()) throw ApiError(400, "orderBy must be a valid JSON encoded path");
  const std::string& by = order->get_ref<const std::string&>();
  if (by == "$key") {
    query.order = Query::Order::kKey;
  } else if (by == "$value") {
    query.order = Query::Order::kValue;
  } else if (by == "$priority") {
    throw ApiError(400, "orderBy \"$priority\" is not supported: nothing here has a priority");
  } else {
    query.order = Query::Order::kChild;
    query.child = PathSegments(by);
    if (query.child.empty()) throw ApiError(400, "orderBy must be a valid JSON encoded path");
    for (size_t depth = 0; depth < query.child.size(); ++depth) CheckKey(query.child[depth], depth + 1);
  }
  if (has("equalTo") && (has("startAt") || has("endAt"))) {
    throw ApiError(400, "equalTo cannot be given with startAt or endAt");
  }
  if (has("limitToFirst") && has("limitToLast")) {
    throw ApiError(400, "Only one of limitToFirst and limitToLast may be given");
  }
  if (has("startAt")) query.start = QueryValue(given, "startAt");
  if (has("endAt")) query.end = QueryValue(given, "endAt");
  if (has("equalTo")) query.start = query.end = QueryValue(given, "equalTo");
  if (query.order == Query::Order::kKey) {
    for (const std::optional<Json>* bound : {&query.start, &query.end}) {
      if (*bound && !(*bound)->is_string()) throw ApiError(400, "With orderBy \"$key\", a bound must be a string");
    }
  }
  if (has("limitToFirst")) query.first = QueryLimit(given, "limitToFirst");
  if (has("limitToLast")) query.last = QueryLimit(given, "limitToLast");
  return query;
}

int Sign(int64_t difference) { return (difference > 0) - (difference < 0); }

// Keys that read as 32-bit integers come first, by number; then the others, as text.
int CompareKeys(std::string_view a, std::string_view b) {
  const std::optional<int> x = ParseInt(a);
  const std::optional<int> y = ParseInt(b);
  const bool x_number = x && std::to_string(*x) == a;
  const bool y_number = y && std::to_string(*y) == b;
  if (x_number != y_number) return x_number ? -1 : 1;
  return x_number ? Sign(int64_t{*x} - *y) : Sign(a.compare(b));
}

// Null, then false, then true, then numbers, then text, then nodes, which are all alike.
int CompareValues(const Json& a, const Json& b) {
  const auto rank = [](const Json& value) {
    if (value.is_null()) return 0;
    if (value.is_boolean()) return value.get<bool>() ? 2 : 1;
    if (value.is_number()) return 3;
    return value.is_string() ? 4 : 5;
  };
  if (rank(a) != rank(b)) return rank(a) < rank(b) ? -1 : 1;
  if (a.is_number()) return a.get<double>() < b.get<double>() ? -1 : a.get<double>() > b.get<double>() ? 1 : 0;
  if (a.is_string()) return Sign(a.get_ref<const std::string&>().compare(b.get_ref<const std::string&>()));
  return 0;
}

// The children of `node` that the query asks for.
Json Select(Json node, const Query& query) {
  if (!node.is_structured()) return node;
  struct Child {
    std::string key;
    Json value;
    Json order;  // What it is ordered by, beside its key.
  };
  std::vector<Child> children;
  const auto add = [&](std::string key, Json value) {
    Json order;
    if (query.order == Query::Order::kValue) {
      order = value;
    } else if (query.order == Query::Order::kChild) {
      const Json* at = &value;
      for (const std::string& name : query.child) {
        if (!at->is_object() || !at->contains(name)) {
          at = nullptr;
          break;
        }
        at = &(*at)[name];
      }
      if (at) order = *at;
    }
    children.push_back({std::move(key), std::move(value), std::move(order)});
  };
  if (node.is_array()) {
    for (size_t index = 0; index < node.size(); ++index) {
      if (!node[index].is_null()) add(std::to_string(index), std::move(node[index]));
    }
  } else {
    for (auto& [key, value] : node.items()) add(key, std::move(value));
  }
  const bool by_key = query.order == Query::Order::kKey;
  const auto compare = [by_key](const Child& child, const Json& bound) {
    return by_key ? CompareKeys(child.key, bound.get_ref<const std::string&>()) : CompareValues(child.order, bound);
  };
  std::ranges::sort(children, [by_key](const Child& a, const Child& b) {
    const int order = by_key ? 0 : CompareValues(a.order, b.order);
    return order != 0 ? order < 0 : CompareKeys(a.key, b.key) < 0;
  });
  std::erase_if(children, [&](const Child& child) {
    return (query.start && compare(child, *query.start) < 0) || (query.end && compare(child, *query.end) > 0);
  });
  if (query.first && children.size() > *query.first) children.resize(*query.first);
  if (query.last && children.size() > *query.last) children.erase(children.begin(), children.end() - *query.last);
  Json selected = Json::object();
  for (Child& child : children) selected[child.key] = std::move(child.value);
  return selected;
}

}  // namespace

TreeStore::TreeStore(Sqlite& db) : db_(db), quota_(db) {
  // The values lie in a table of rows by number, and the paths in an index beside it: were a value kept with its path
  // in the index, every search that passed a large one would read it whole to compare the paths, so that one user's
  // large values would slow everybody's writes.
  db_.Atomically([&] {
    const std::optional<std::string> made = db_.Value("SELECT sql FROM sqlite_master WHERE name = 'leaves'");
    if (made && made->find("WITHOUT ROWID") != std::string::npos) {
      db_.Run("CREATE TABLE leaves_by_number (path TEXT PRIMARY KEY, value TEXT NOT NULL)");
      db_.Run("INSERT INTO leaves_by_number SELECT path, value FROM leaves ORDER BY path");
      db_.Run("DROP TABLE leaves");
      db_.Run("ALTER TABLE leaves_by_number RENAME TO leaves");
    }
    db_.Run("CREATE TABLE IF NOT EXISTS leaves (path TEXT PRIMARY KEY, value TEXT NOT NULL)");
  });
  db_.Atomically([&] {
    const bool counted = db_.Value("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'nodes'").has_value();
    db_.Run("CREATE TABLE IF NOT EXISTS nodes (path TEXT PRIMARY KEY, children INTEGER NOT NULL) WITHOUT ROWID");
    if (!counted) CountChildren();
    // The quota's table: a database without it is counted afresh, the documents by their own store.
    if (db_.Value("SELECT 1 FROM usage LIMIT 1") == std::nullopt) CountUsage();
  });
}

Json TreeStore::Read(std::string_view path) { return Read(path, /*bounded=*/false); }

Json TreeStore::Read(std::string_view path, bool bounded) {
  const std::string prefix = Prefix(path);
  std::vector<Sqlite::Row> rows;  // With their paths below `prefix`.
  size_t bytes = 0;
  const bool whole = db_.Each("SELECT path, value FROM leaves WHERE path >= ? AND path < ? ORDER BY path",
                              {prefix, PrefixEnd(prefix)}, [&](Sqlite::Row&& row) {
                                row[0].erase(0, prefix.size());
                                if (!WithinNesting(prefix, row)) return true;
                                bytes += row[0].size() + row[1].size();
                                rows.push_back(std::move(row));
                                return !bounded || (rows.size() <= kMaxLeavesPerRead && bytes <= kMaxBytesPerRead);
                              });
  if (!whole) {
    throw ApiError(400, fmt::format("Too large to read at once: a read gives at most {} values and {} MiB",
                                    kMaxLeavesPerRead, kMaxBytesPerRead >> 20));
  }
  return Assemble(rows, 0);
}

Json TreeStore::ReadKeys(std::string_view path) {
  const std::string prefix = Prefix(path);
  if (std::optional<std::string> value = db_.Value("SELECT value FROM leaves WHERE path = ?", {prefix})) {
    return WithinNesting(prefix, {"", *value}) ? Json::parse(*value) : Json();
  }
  // One step for each child, from the first path past the one before: what lies below them is never read.
  Json keys = Json::object();
  auto& members = static_cast<Json::object_t::Container&>(keys.get_ref<Json::object_t&>());
  for (std::string from = prefix;;) {
    const std::optional<std::string> next = db_.Value(
        "SELECT path FROM leaves WHERE path >= ? AND path < ? ORDER BY path LIMIT 1", {from, PrefixEnd(prefix)});
    if (!next) break;
    std::string key = next->substr(prefix.size(), next->find('/', prefix.size()) - prefix.size());
    from = PrefixEnd(prefix + key + '/');
    members.emplace_back(std::move(key), true);
    if (members.size() > kMaxLeavesPerRead) {
      throw ApiError(400, fmt::format("Too large to read at once: a read gives at most {} values", kMaxLeavesPerRead));
    }
  }
  return members.empty() ? Json() : keys;
}

void TreeStore::Set(std::string_view path, const Json& value) {
  quota_.Write([&] { SetNode(path, value); }, /*bounded=*/false);
}

void TreeStore::Update(std::string_view path, const Json& changes) {
  quota_.Write([&] { UpdateNodes(path, changes); }, /*bounded=*/false);
}

void TreeStore::Charge(std::string_view prefix, int64_t bytes) { quota_.Charge(OwnerOf(prefix), bytes); }

void TreeStore::SetNode(std::string_view path, const Json& value) {
  const std::string prefix = Prefix(path);
  // Measured apart from the removal: a removal that gives its rows back builds a table of them each time.
  int64_t freed = 0;
  const auto measure = [&freed](Sqlite::Row&& row) {
    freed += Cost(row[0]);
    return true;
  };
  db_.Each("SELECT length(CAST(path AS BLOB)) + length(CAST(value AS BLOB)) FROM leaves WHERE path >= ? AND path < ?",
           {prefix, PrefixEnd(prefix)}, measure);
  const bool existed = freed > 0;
  if (existed) {
    db_.Each("SELECT length(CAST(path AS BLOB)) FROM nodes WHERE path >= ? AND path < ?", {prefix, PrefixEnd(prefix)},
             measure);
    db_.Run("DELETE FROM leaves WHERE path >= ? AND path < ?", {prefix, PrefixEnd(prefix)});
    db_.Run("DELETE FROM nodes WHERE path >= ? AND path < ?", {prefix, PrefixEnd(prefix)});
    Charge(prefix, -freed);
  }
  const bool stored = Insert(prefix, std::ranges::count(prefix, '/') - 1, value);
  if (stored && !existed) Attach(prefix);
  if (!stored && existed) Detach(prefix);
}

void TreeStore::UpdateNodes(std::string_view path, const Json& changes) {
  if (!changes.is_object()) throw ApiError(400, "An update must be a JSON object");
  std::vector<std::string> targets;
  for (const auto& [key, value] : changes.items()) {
    if (PathSegments(key).empty()) throw ApiError(400, "An update has an empty path");
    targets.push_back(Prefix(key));
  }
  std::ranges::sort(targets);
  const auto overlap = std::ranges::adjacent_find(targets, [](auto& a, auto& b) { return b.starts_with(a); });
  if (overlap != targets.end()) throw ApiError(400, "The paths of an update overlap at " + *overlap);

  for (const auto& [key, value] : changes.items()) SetNode(std::string(path) + "/" + key, value);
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

  const Query query = ReadQuery(call);
  if (CountLeaves(body) > kMaxLeavesPerWrite) throw ApiError(413, "The write has too many values");
  RequireFootprint(path, body, method == "PATCH");
  if (method == "GET" && query.shallow) return JsonReply(ReadKeys(path));
  if (std::optional<HttpResponse> tagged = ServeTagged(call, path, body)) return *std::move(tagged);
  if (method == "GET") {
    Json value = Read(path, /*bounded=*/true);
    if (query.order != Query::Order::kNone) value = Select(std::move(value), query);
    HttpResponse reply = JsonReply(value);
    if (query.pretty) reply.body = DumpJson(value, 2);
    return reply;
  }
  if (method == "PATCH") {
    quota_.Write([&] { UpdateNodes(path, body); }, /*bounded=*/true);
  } else if (method == "PUT" || method == "DELETE") {
    quota_.Write([&] { SetNode(path, body); }, /*bounded=*/true);
  } else {
    throw ApiError(405, "Method not allowed");
  }
  return query.silent ? HttpResponse{.status = 204} : JsonReply(body);
}

bool TreeStore::Insert(const std::string& prefix, size_t depth, const Json& value) {
  if (prefix.size() > kMaxPathBytes) throw ApiError(400, "The path is too long");
  if (!value.is_structured()) {
    if (value.is_null()) return false;
    const std::string text = value.dump();
    db_.Run("INSERT INTO leaves VALUES (?, ?)", {prefix, text});
    Charge(prefix, Cost(std::ssize(prefix) + std::ssize(text)));
    return true;
  }
  RequireWidth(prefix, std::ssize(value));
  int64_t children = 0;
  for (const auto& [key, child] : value.items()) {
    CheckKey(key, depth + 1);
    children += Insert(prefix + key + '/', depth + 1, child);
  }
  if (children == 0) return false;
  db_.Run("INSERT INTO nodes VALUES (?, ?)", {prefix, std::to_string(children)});
  Charge(prefix, Cost(std::ssize(prefix)));
  return true;
}

void TreeStore::Attach(std::string prefix) {
  while (prefix != "/") {
    const std::string parent = Parent(prefix);
    if (const std::optional<std::string> children = db_.Value("SELECT children FROM nodes WHERE path = ?", {parent})) {
      const int64_t now = std::stoll(*children) + 1;
      RequireWidth(parent, now);
      db_.Run("UPDATE nodes SET children = ? WHERE path = ?", {std::to_string(now), parent});
      return;
    }
    db_.Run("INSERT INTO nodes VALUES (?, 1)", {parent});
    Charge(parent, Cost(std::ssize(parent)));
    // A leaf that gains a child stops being a leaf; it was its parent's child already.
    if (const std::optional<std::string> leaf = db_.Value(
            "SELECT length(CAST(path AS BLOB)) + length(CAST(value AS BLOB)) FROM leaves WHERE path = ?", {parent})) {
      db_.Run("DELETE FROM leaves WHERE path = ?", {parent});
      Charge(parent, -Cost(*leaf));
      return;
    }
    prefix = parent;
  }
}

void TreeStore::Detach(std::string prefix) {
  while (prefix != "/") {
    const std::string parent = Parent(prefix);
    const int64_t children = std::stoll(db_.Value("SELECT children FROM nodes WHERE path = ?", {parent}).value_or("1"));
    if (children > 1) {
      db_.Run("UPDATE nodes SET children = ? WHERE path = ?", {std::to_string(children - 1), parent});
      return;
    }
    db_.Run("DELETE FROM nodes WHERE path = ?", {parent});
    Charge(parent, -Cost(std::ssize(parent)));
    prefix = parent;
  }
}

// Leaves come in the order of their paths, so the nodes above the last one are all that is open at any time.
void TreeStore::CountChildren() {
  struct Open {
    std::string prefix;
    std::string child;  // The last one seen.
    int64_t children = 0;
  };
  std::vector<Open> open;
  const auto close_below = [&](size_t depth) {
    for (; open.size() > depth; open.pop_back()) {
      db_.Run("INSERT INTO nodes VALUES (?, ?)", {open.back().prefix, std::to_string(open.back().children)});
    }
  };
  for (const Sqlite::Row& row : db_.Run("SELECT path FROM leaves ORDER BY path")) {
    std::string prefix = "/";
    const std::vector<std::string> keys = PathSegments(row[0]);
    for (size_t depth = 0; depth < keys.size(); ++depth) {
      if (depth == open.size()) {
        open.push_back({.prefix = prefix, .child = keys[depth], .children = 1});
      } else if (open[depth].child != keys[depth]) {
        close_below(depth + 1);
        open[depth].child = keys[depth];
        ++open[depth].children;
      }
      prefix += keys[depth] + '/';
    }
    close_below(keys.size());
  }
  close_below(0);
}

void TreeStore::CountUsage() {
  std::map<std::string, int64_t, std::less<>> usage;
  for (const char* sql : {"SELECT path, length(CAST(path AS BLOB)) + length(CAST(value AS BLOB)) FROM leaves",
                          "SELECT path, length(CAST(path AS BLOB)) FROM nodes"}) {
    db_.Each(sql, {}, [&usage](Sqlite::Row&& row) {
      if (const std::string_view owner = OwnerOf(row[0]); !owner.empty()) usage[std::string(owner)] += Cost(row[1]);
      return true;
    });
  }
  for (const auto& [user, bytes] : usage) db_.Run("INSERT INTO usage VALUES (?, ?)", {user, std::to_string(bytes)});
}

}  // namespace tidemates::server
