// The backend's steps of an account deletion.
#include "core/app/app.h"
#include "core/app/core_network.h"
#include "core/popups/popup_info.h"
#include "integrations/analytics/analytics.h"
#include "online/account/deletion_mark.h"
#include "online/backend/firebase_manager.h"
#include "services/backend/backend.h"

namespace tidemates {
namespace {

services::Backend& Backend() { return services::Get<services::Backend>(); }

bool WasCancelled(const services::Status& status) { return status.Error().Code() == services::ErrorCode::Cancelled; }

// An account or a node that is gone already counts as deleted.
bool IsGone(const services::Status& status) {
  return !status.Ok() && status.Error().Code() == services::ErrorCode::UserDeleted;
}

// No answer came: the step may have been done all the same.
template <class T>
bool Unanswered(const services::Result<T>& status) {
  return !status.Ok() && status.Error().Code() == services::ErrorCode::Network;
}

constexpr int kAsks = 4;
constexpr Seconds kPause = 2s;

// A step whose answer is lost is asked again: the backend counts a node or an account that is gone already as deleted,
// a document that is gone as removed, and lists what is left, so a second answer says where the deletion stands.
template <class T>
Task<services::Result<T>> AskUntilAnswered(std::function<Future<services::Result<T>>()> step) {
  services::Result<T> status = co_await step();
  for (int asked = 1; asked < kAsks && Unanswered(status); ++asked) {
    Log::Warning("--- A step of the deletion went unanswered; asking again");
    co_await Wait(kPause * asked);
    status = co_await step();
  }
  co_return status;
}

// The signed-in user, unless a deletion's mark names another.
std::string UserToDelete() {
  if (!FirebaseManager::IsRunning()) return {};
  const std::optional<services::User> user = Backend().Auth().CurrentUser();
  const std::optional<std::string> marked = AccountDeletion::Pending();
  return user && (!marked || *marked == user->id) ? user->id : std::string();
}

Routine CR_Reauthenticate(services::Credential credential) {
  const services::Status status = co_await Backend().Auth().Reauthenticate(credential);
  if (status.Ok()) {
    Log::Info("--- ReauthenticateApple async User reauthenticated successfully.");
  } else if (WasCancelled(status)) {
    Log::Info("--- ReauthenticateApple async was canceled.");
  } else {
    Log::Info("--- ReauthenticateApple async encountered an error: {}", status.Error().what());
  }
  FirebaseManager::OnReauthentication.Raise(status.Ok());
}

}  // namespace

std::optional<std::vector<std::string>> FirebaseManager::GetAuthProviders() {
  if (!IsRunningandConnected()) {
    Log::Warning("--- GetAuthProviders: Firebase not ready.");
    return std::nullopt;
  }
  std::vector<std::string> providers = Backend().Auth().CurrentUser()->providers;
  if (providers.empty()) {
    Log::Info("--- GetAuthProviders: providers not found");
  } else {
    Log::Info("--- GetAuthProviders: {} provider(s) found", providers.size());
  }
  for (const std::string& provider : providers) Log::Info("--- {}", provider);
  return providers;
}

void FirebaseManager::ReauthenticateApple(const std::string& identity_token, const std::string& authorization_code,
                                          const std::string& raw_nonce) {
  if (!IsRunningandConnected()) {
    Log::Error("--- Firebase not ready");
    return OnReauthentication.Raise(false);
  }
  if (identity_token.empty() || authorization_code.empty() || raw_nonce.empty()) {
    Log::Info("--- ReauthenticateApple: reauthentication failed");
    return OnReauthentication.Raise(false);
  }
  instance->StartRoutine(
      CR_Reauthenticate(services::Credential::DeviceAccount(identity_token, raw_nonce, authorization_code)));
}

Task<bool> FirebaseManager::AwaitStep(Ref<const Tracked> owner, Event<bool>* report, Action start) {
  const Promise<bool> promise;
  report->Subscribe(owner, [promise](bool ok) { promise.Resolve(ok); });
  start();
  const bool ok = co_await promise.GetFuture();
  report->Unsubscribe(owner.Get());
  co_return ok;
}

bool FirebaseManager::DeletionUnanswered() { return instance && instance->deletion_unanswered_; }

void FirebaseManager::DeleteUserData() {
  Log::Info("--- DeleteUserData 1");
  if (instance) instance->deletion_unanswered_ = false;
  const auto refuse = [](std::string_view reason) {
    Log::Warning("--- Firebase Delete User Data Failed: {}.", reason);
    OnUserDataDeleted.Raise(false);
  };
  const std::string user = UserToDelete();
  if (user.empty()) return refuse("not valid session");
  if (Backend().Settings().database_url.empty()) return refuse("database not ready");
  if (instance->requestQueue_.Working()) return refuse("manager is busy due to pending operations");

  Log::Info("--- DeleteUserData 5 running and connected, user id: {}", user);
  instance->StartRoutine(instance->CR_DeleteUserData(user));
}

// The entries are found by the backend's list of the user's entries in all the events, not by what this device
// recorded: the device keeps only the running competition's, a sign-up from another device of the account is not
// there, and a copy of another device's files names that device's. The rules let a user list and remove their own
// entries alone. The user's document in "users" stays, as the backend keeps it, without the token that reaches the
// player's device.
Task<services::Status> FirebaseManager::RemovePersonalData(std::string user) {
  // A write begun before the deletion's mark lands first.
  co_await WaitUntil([] { return documentWrites_ == 0; });
  services::Documents& documents = Backend().Documents();
  const services::Result<std::vector<services::Document>> entries =
      co_await AskUntilAnswered<std::vector<services::Document>>(
          [&documents, user] { return documents.QueryGroup("USERS", "userId", user); });
  if (!entries.Ok()) co_return entries.Error();
  for (const services::Document& entry : entries.Value()) {
    // Only the user's own can be removed; another's that names them as its entrant is its owner's.
    if (entry.id != user || entry.collection.empty()) continue;
    Log::Info("--- DeleteUserData removing the entry in {}", entry.collection);
    const services::Status removed = co_await AskUntilAnswered<std::monostate>(
        [&documents, collection = entry.collection, user] { return documents.Delete(collection, user); });
    if (!removed.Ok()) co_return removed;
  }
  co_return co_await AskUntilAnswered<std::monostate>(
      [&documents, user] { return documents.DeleteFields("users", user, {"pushToken"}); });
}

Routine FirebaseManager::CR_DeleteUserData(std::string user) {
  requestQueue_.Hold();
  services::Status status = co_await RemovePersonalData(user);
  if (status.Ok()) {
    status = co_await AskUntilAnswered<std::monostate>([user] { return Backend().Tree().Remove(user); });
  }
  deletion_unanswered_ = Unanswered(status);
  const bool removed = status.Ok() || IsGone(status);
  if (removed) {
    Log::Info("--- DeleteUserData Firebase User DATA Deleted Successfully.");
    // Any later write would bring the node back, and a part of a save would pass for a whole one.
    requestQueue_.Close();
    cloud_.Unsettle();
  } else {
    Log::Error("--- DeleteUserData Error deleting data from Firebase");
    Log::Error(status.Error().what());
    requestQueue_.Resume();
  }
  OnUserDataDeleted.Raise(removed);
}

void FirebaseManager::DeleteUser() {
  Log::Info("--- DeleteUser 1");
  if (const std::string user = UserToDelete(); !user.empty()) {
    instance->StartRoutine(instance->CR_DeleteUser(user));
    return;
  }
  // The backend has ended the session of the account that the mark names: it is gone, or out of reach for good.
  if (IsRunning() && AccountDeletion::Pending() && !Backend().Auth().CurrentUser()) {
    Log::Info("--- Firebase USER was deleted already.");
    return OnUserDeleted.Raise(true);
  }
  Log::Warning("--- Firebase Delete User Failed: not valid session.");
  if (instance) instance->requestQueue_.Resume();
  OnUserDeleted.Raise(false);
}

Routine FirebaseManager::CR_DeleteUser(std::string user) {
  const services::Status status =
      co_await AskUntilAnswered<std::monostate>([] { return Backend().Auth().DeleteUser(); });
  deletion_unanswered_ = Unanswered(status);
  const bool deleted = status.Ok() || IsGone(status);
  if (status.Ok()) {
    Log::Info("--- Firebase USER Deleted Successfully.");
    Analytics::Send_UserReset(user);
  } else if (deleted) {
    Log::Info("--- Firebase USER was deleted already.");
  } else if (WasCancelled(status)) {
    Log::Error("--- Firebase DeleteUserAsync was canceled.");
  } else {
    Log::Error("--- Firebase DeleteUserAsync encountered an error: {}", status.Error().what());
  }
  if (!deleted) requestQueue_.Resume();
  OnUserDeleted.Raise(deleted);
}

Routine FirebaseManager::CR_CarryOnDeletion() {
  const std::string user = UserToDelete();
  Log::Info("--- Carrying on the deletion of the account {}", AccountDeletion::Pending().value_or(""));
  // Without the session of that user, the account is gone or out of reach for good.
  const bool deleted = user.empty() || (co_await AwaitStep(this, &OnUserDataDeleted, &DeleteUserData) &&
                                        co_await AwaitStep(this, &OnUserDeleted, &DeleteUser));
  if (deleted) co_return AccountDeletion::Finish(false);
  // The mark stays for the next launch, and nobody signs in meanwhile.
  Log::Warning("--- The deletion of the account cannot go on now");
  OnInitialized.Raise();
  CoreNetwork::OnSocialConnect.Raise();
}

void FirebaseManager::OnAccountDeletedElsewhere(const std::string& user) {
  // This device's own deletion hears it too.
  if (AccountDeletion::Pending() || std::exchange(account_gone_, true)) return;
  Log::Warning("--- The account {} was deleted on another device", user);
  requestQueue_.Close();
  cloud_.Unsettle();
  OnSyncQuestionWithdrawn.Raise();
  App::ShowLoading(false);
  // Its local copy goes as on the deleting device, and the next launch starts a new player.
  PopupInfo::Show(
      "account_deleted_title", "account_deleted_elsewhere", [] { AccountDeletion::Finish(true); }, {},
      "account_deleted_close");
}

}  // namespace tidemates
