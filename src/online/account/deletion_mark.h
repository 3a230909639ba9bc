// The mark that an account is being deleted. It is committed before the backend's first step and goes with the wipe
// of the device's data, in that wipe's commit, so that a launch which finds it carries the deletion on instead of
// playing, uploading or signing in with the save of an account that may be gone.
//
// While the mark stands the game acts as if nobody were signed in: `FirebaseManager::PlayerId` is empty.
#pragma once

#include <optional>
#include <string>

namespace tidemates::AccountDeletion {

// The user whose account is being deleted, or nothing.
std::optional<std::string> Pending();
// Commits the mark at once. False when it cannot be written: then nothing may be deleted.
bool Begin(const std::string& user);
// The backend has refused a step, and the player has been told: the account and the game go on.
void Abandon();
// The account is gone: wipes every local file and preference of the game, the mark and the session among them, in
// one commit, and closes the game. With `keep_orders`, the store's orders whose grants no upload has carried yet go
// to the player who starts next on this device: they were paid here after the account was deleted elsewhere.
void Finish(bool keep_orders);

}  // namespace tidemates::AccountDeletion
