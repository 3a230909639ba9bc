/*
 * Gives access to the documents of an event's entrants. EventDocs creates the one set of
 * collections on first use, GetOrCreateCollectionById turns an event id into a cached collection,
 * and that collection's tasks read and write single documents by key. Keys and data are passed by
 * value, so a suspended task holds its own copies, but it still uses the collection itself.
 */
#include "online/liveops/event_collection.h"

#include "core/state/game.h"
#include "engine/base/strings.h"
#include "engine/base/unicode.h"
#include "online/backend/firebase_manager.h"
#include "services/backend/backend.h"

namespace tidemates {

Task<services::Document> FirestoreCollection::ReadDataAsync(std::string key) const {
  co_return (co_await db_.Get(collectionPath_, key)).Value();
}

Task<bool> FirestoreCollection::WriteDataAsync(std::string key, Json data) const {
  const services::Status status =
      co_await FirebaseManager::WriteOwnDocument([this, key, data] { return db_.Set(collectionPath_, key, data); });
  if (!status.Ok()) Log::Error(status.Error().what());
  co_return status.Ok();
}

Task<> FirestoreCollection::DeleteDataAsync(std::string key) const {
  const services::Status status = co_await db_.Delete(collectionPath_, key);
  if (!status.Ok()) throw status.Error();
}

Task<bool> FirestoreCollection::KeyExistsAsync(std::string key) const {
  co_return (co_await db_.Exists(collectionPath_, key)).Value();
}

Task<bool> FirestoreCollection::FindMatchingValue(std::string path, std::string value) const {
  const auto matches = co_await db_.Query(collectionPath_, path, value);
  if (!matches.Ok()) Log::Error("Error querying Firestore: {}", matches.Error().what());
  // False stands for a failed query as well as for no match; the log tells them apart.
  co_return matches.Ok() && !matches.Value().empty();
}

const FirestoreCollection& LiveOps::FirebaseEventCollection::GetOrCreateCollectionById(std::string_view event_id) {
  const std::string id = Unicode::ToLower(Trim(event_id));
  // The id becomes one segment of the path, so "a/b" is refused, while " Spring24 " has already
  // become "spring24".
  if (id.empty() || id == "." || Contains(id, "/") || Contains(id, "..")) {
    throw std::invalid_argument("Invalid event id \"" + id + '"');
  }
  // Nothing is removed from the map and its nodes do not move, so the reference stays good while
  // other events are added.
  return cache_.try_emplace(id, firestore_, CollectionPath(id)).first->second;
}

std::string LiveOps::FirebaseEventCollection::CollectionPath(const std::string& event_id) const {
  return "ENVS/" + environment_ + "/EVENTS/" + event_id + "/USERS";
}

LiveOps::FirebaseEventCollection& FirebaseManager::EventDocs() {
  if (!IsRunning()) throw services::ServiceError(services::ErrorCode::Unavailable, "The backend is not running");
  if (!instance->eventDocs_) {
    // The environment is chosen here once; a later change of the flag does not move the
    // collections.
    instance->eventDocs_ = std::make_shared<LiveOps::FirebaseEventCollection>(
        services::Get<services::Backend>().Documents(), Game::Deployment.HasFlag("dev") ? "dev" : "prod");
  }
  return *instance->eventDocs_;
}

}  // namespace tidemates
