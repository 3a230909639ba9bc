// The entrants' collections in the document database, one for each event. Nothing here retries.
#pragma once

#include <map>
#include <string>

#include "engine/async/task.h"
#include "services/backend/documents.h"

namespace tidemates {

// What gives no truth for a failure throws `services::ServiceError`. The collection must outlive its tasks.
class FirestoreCollection {
 public:
  FirestoreCollection(services::Documents& db, std::string collection_path)
      : db_(db), collectionPath_(std::move(collection_path)) {}

  Task<services::Document> ReadDataAsync(std::string key) const;
  // Replaces the whole document; a failure is logged and gives false.
  Task<bool> WriteDataAsync(std::string key, Json data) const;
  Task<> DeleteDataAsync(std::string key) const;
  Task<bool> KeyExistsAsync(std::string key) const;
  // Whether any document's field `path` equals `value`; a failure is logged and gives false.
  Task<bool> FindMatchingValue(std::string path, std::string value) const;

 private:
  services::Documents& db_;
  std::string collectionPath_;
};

namespace LiveOps {

class FirebaseEventCollection {
 public:
  FirebaseEventCollection(services::Documents& firestore, std::string environment)
      : firestore_(firestore), environment_(std::move(environment)) {}

  // Case and surrounding blanks do not count. Throws `std::invalid_argument` for an id that would change the path.
  const FirestoreCollection& GetOrCreateCollectionById(std::string_view event_id);
  std::string CollectionPath(const std::string& event_id) const;

 private:
  services::Documents& firestore_;
  std::string environment_;
  std::map<std::string, FirestoreCollection> cache_;
};

}  // namespace LiveOps
}  // namespace tidemates
