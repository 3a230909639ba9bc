// The document database: JSON objects named "collection/id", kept in their typed wire form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/api.h"
#include "server/sqlite.h"

namespace tidemates::server {

class DocumentStore {
 public:
  explicit DocumentStore(Sqlite& db);

  // The document as the protocol shows it: its name, typed fields and times.
  std::optional<Json> Get(std::string_view path);
  void Set(std::string_view path, const Json& typed_fields, TimePoint now);
  void Delete(std::string_view path);

  // A user may touch only the document that bears their id, in "users" and among an event's entrants.
  HttpResponse Serve(const Call& call, const std::string& user_id);

 private:
  Json Commit(const Json& body, const std::string& user_id, TimePoint now);
  void Store(std::string_view path, const std::string& typed_fields, TimePoint now);
  Json BatchGet(const Json& body, const std::string& user_id, TimePoint now);
  Json RunQuery(const std::string& parent, const Json& query, const std::string& user_id, TimePoint now);

  Sqlite& db_;
};

}  // namespace tidemates::server
