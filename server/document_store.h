// The document database: JSON objects named "collection/id", kept in their typed wire form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/api.h"
#include "server/quota.h"
#include "server/sqlite.h"

namespace tidemates::server {

class DocumentStore {
 public:
  explicit DocumentStore(Sqlite& db);

  // The document as the protocol shows it: its name, typed fields and times.
  std::optional<Json> Get(std::string_view path);
  // For an operator, whom no quota binds.
  void Set(std::string_view path, const Json& typed_fields, TimePoint now);
  void Delete(std::string_view path);
  // Every document, a line each: its path and its fields as plain JSON, in the order of their paths.
  std::string List();

  // A user may touch only the document that bears their id, in "users" and among an event's entrants.
  HttpResponse Serve(const Call& call, const std::string& user_id);

 private:
  Json Commit(const Json& body, const std::string& user_id, TimePoint now);
  // Within the quota's write, which each document and its index entry count against. Gives the document's size.
  size_t Store(std::string_view path, const Json& typed_fields, TimePoint now);
  void Remove(std::string_view path);
  // What the document takes, with its index entry; nothing when there is none.
  int64_t Footprint(const std::string& collection, const std::string& id);
  // For a database from before documents counted.
  void CountUsage();
  Json BatchGet(const Json& body, const std::string& user_id, TimePoint now);
  Json RunQuery(const std::string& parent, const Json& query, const std::string& user_id, TimePoint now);
  // Over every collection of that name below `parent`.
  Json RunGroupQuery(const std::string& parent, const Json& query, const std::string& user_id, TimePoint now);

  Sqlite& db_;
  Quota quota_;
};

}  // namespace tidemates::server
