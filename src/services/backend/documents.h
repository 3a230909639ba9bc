// The document database: JSON objects, each with an id in a collection such as "users" or "ENVS/dev/EVENTS/x/USERS".
// Integers stay 64-bit and apart from floating-point numbers.
#pragma once

#include <string>
#include <vector>

#include "engine/async/future.h"
#include "engine/base/json.h"
#include "services/result.h"

namespace tidemates::services {

struct Document {
  std::string id;
  bool exists = false;
  Json fields = Json::object();
  // The path of the collection that holds it, as "ENVS/dev/EVENTS/x/USERS"; empty for a document that is not there.
  std::string collection;
};

class Documents {
 public:
  virtual ~Documents() = default;

  // A missing document is a success that does not exist.
  virtual Future<Result<Document>> Get(std::string collection, std::string id) = 0;
  virtual Future<Result<bool>> Exists(std::string collection, std::string id) = 0;
  // Replaces every field.
  virtual Future<Status> Set(std::string collection, std::string id, Json fields) = 0;
  // Sets these fields, within nested objects too, and keeps the others.
  virtual Future<Status> Merge(std::string collection, std::string id, Json fields) = 0;
  virtual Future<Status> Delete(std::string collection, std::string id) = 0;
  // Removes these fields of the document, if it is there, and keeps the others: a document that is not there stays so.
  virtual Future<Status> DeleteFields(std::string collection, std::string id, std::vector<std::string> fields) = 0;
  // The documents whose `field` equals `value`. Another user's may come without its id and fields.
  virtual Future<Result<std::vector<Document>>> Query(std::string collection, std::string field, Json value) = 0;
  // The documents whose `field` equals `value` in every collection whose last name is `collection_id`, wherever it
  // lies, as "USERS" in each event's. The access rules decide which of them a user may list.
  virtual Future<Result<std::vector<Document>>> QueryGroup(std::string collection_id, std::string field,
                                                           Json value) = 0;
};

}  // namespace tidemates::services
