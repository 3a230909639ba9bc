/*
 * Turns questions about an event's entrants into calls on that event's collection, with the user
 * id as the document's key. Each method finds the collection from the current campaign id, so an
 * id must be set first and a new one takes effect with the next call.
 */
#include "online/liveops/remote_event_storage.h"

#include "online/backend/firebase_manager.h"
#include "online/liveops/event_collection.h"

namespace tidemates {

REGISTER_COMPONENT(RemoteEventStorage);

const FirestoreCollection& RemoteEventStorage::Collection() const {
  return FirebaseManager::EventDocs().GetOrCreateCollectionById(campaignId_);
}

Task<bool> RemoteEventStorage::IsEmailRegistered(std::string email) {
  co_return co_await Collection().FindMatchingValue("email", LiveOps::Models::NormalizeEmail(email));
}

Task<bool> RemoteEventStorage::IsUserRegistered(std::string user_id) {
  co_return co_await Collection().KeyExistsAsync(user_id);
}

Task<RemoteEventStorage::UserModel> RemoteEventStorage::FetchUser(std::string user_id) {
  const services::Document document = co_await Collection().ReadDataAsync(user_id);
  co_return document.exists ? UserModel::FromDictionary(document.fields) : UserModel();
}

Task<bool> RemoteEventStorage::UpdateUser(std::string user_id, UserModel model) {
  try {
    // Finding the collection is inside the try as well, so an unusable campaign id or a stopped
    // backend also gives false.
    co_return co_await Collection().WriteDataAsync(user_id, model.ToDictionary());
  } catch (const std::exception& error) {
    Log::Error("Error updating event data for {}: {}", user_id, error.what());
    co_return false;
  }
}

Task<bool> RemoteEventStorage::RegisterUser(UserModel model) {
  if (!model.IsValid()) co_return false;
  // Found once for both steps, so the check and the write concern the same event even if the
  // campaign id changes in between.
  const FirestoreCollection& collection = Collection();
  if (co_await collection.KeyExistsAsync(model.userId)) co_return false;
  co_return co_await collection.WriteDataAsync(model.userId, model.ToDictionary());
}

}  // namespace tidemates
