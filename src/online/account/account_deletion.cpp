// The backend's steps of an account deletion.
#include "integrations/analytics/analytics.h"
#include "online/backend/firebase_manager.h"
#include "services/backend/backend.h"

namespace tidemates {
namespace {

services::Backend& Backend() { return services::Get<services::Backend>(); }

bool WasCancelled(const services::Status& status) { return status.Error().Code() == services::ErrorCode::Cancelled; }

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

void FirebaseManager::DeleteUserData() {
  Log::Info("--- DeleteUserData 1");
  const auto refuse = [](std::string_view reason) {
    Log::Warning("--- Firebase Delete User Data Failed: {}.", reason);
    OnUserDataDeleted.Raise(false);
  };
  if (!IsRunningandConnected()) return refuse("not valid session");
  if (Backend().Settings().database_url.empty()) return refuse("database not ready");
  if (instance->requestQueue_.Working()) return refuse("manager is busy due to pending operations");

  Log::Info("--- DeleteUserData 5 running and connected, user id: {}", PlayerId());
  instance->StartRoutine(instance->CR_DeleteUserData());
}

Routine FirebaseManager::CR_DeleteUserData() {
  requestQueue_.Hold();
  const services::Status status = co_await Backend().Tree().Remove(PlayerId());
  if (status.Ok()) {
    Log::Info("--- DeleteUserData Firebase User DATA Deleted Successfully.");
    // Any later write would bring the node back, and a part of a save would pass for a whole one.
    requestQueue_.Close();
    Unsettle();
  } else {
    Log::Error("--- DeleteUserData Error deleting data from Firebase");
    Log::Error(status.Error().what());
    requestQueue_.Resume();
  }
  OnUserDataDeleted.Raise(status.Ok());
}

void FirebaseManager::DeleteUser() {
  Log::Info("--- DeleteUser 1");
  if (IsRunningandConnected()) {
    instance->StartRoutine(instance->CR_DeleteUser());
    return;
  }
  Log::Warning("--- Firebase Delete User Failed: not valid session.");
  if (instance) instance->requestQueue_.Resume();
  OnUserDeleted.Raise(false);
}

Routine FirebaseManager::CR_DeleteUser() {
  const std::string user = PlayerId();
  const services::Status status = co_await Backend().Auth().DeleteUser();
  if (status.Ok()) {
    Log::Info("--- Firebase USER Deleted Successfully.");
    Analytics::Send_UserReset(user);
  } else if (WasCancelled(status)) {
    Log::Error("--- Firebase DeleteUserAsync was canceled.");
  } else {
    Log::Error("--- Firebase DeleteUserAsync encountered an error: {}", status.Error().what());
  }
  if (!status.Ok()) requestQueue_.Resume();
  OnUserDeleted.Raise(status.Ok());
}

}  // namespace tidemates
