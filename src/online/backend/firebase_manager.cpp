// The backend's start-up, and the small reads and writes that have no file of their own.
#include "online/backend/firebase_manager.h"

#include "core/app/app.h"
#include "core/app/constants.h"
#include "core/app/player_prefs_ex.h"
#include "core/launch/runner_launch.h"
#include "core/state/game.h"
#include "core/time/server_time.h"
#include "engine/base/format.h"
#include "engine/platform/platform.h"
#include "engine/scene/scenes.h"
#include "integrations/analytics/analytics.h"
#include "integrations/consent/user_consent.h"
#include "online/account/deletion_mark.h"
#include "services/analytics/analytics.h"
#include "services/analytics/crash_reports.h"
#include "services/backend/backend.h"

namespace tidemates {
namespace {

void StartAnalyticsCollection() {
  auto& analytics = services::Get<services::Analytics>();
  analytics.SetUserProperty("allow_personalized_ads",
                            FormatValue(PlayerPrefsEx::Not(Constants::PREFS_TC_OPT_OUT_DATA)));
  analytics.SetCollectionEnabled(true);

  // Read before the key is written below, because afterwards it would exist on a first launch too.
  // On later launches the key is there, so the stored time stays as it was and the first-open
  // event is not sent again.
  const bool first_open = !Prefs::HasKey(Constants::PREFS_FIRST_OPEN_TIME);
  if (first_open) {
    Prefs::SetString(Constants::PREFS_FIRST_OPEN_TIME, std::to_string(ServerTime::CurrentServerTime()));
    Prefs::Save();
  }
  analytics.SetUserProperty("first_open_time_sn", Prefs::GetString(Constants::PREFS_FIRST_OPEN_TIME));
  analytics.SetUserProperty("environment", Platform::Current().IsDevelopmentBuild() ? "dev" : "prod");
  // Sent last, once collection is on and the user properties above have been set.
  if (first_open) Analytics::Send_FirstOpen();
}

// Takes both strings by value: the routine is suspended during the write, while its caller's
// arguments may be gone by then.
Routine CR_StorePushToken(std::string user, std::string token) {
  const Json fields = {{"pushToken", token}};
  const services::Status status = co_await FirebaseManager::WriteOwnDocument(
      [user, fields] { return services::Get<services::Backend>().Documents().Merge("users", user, fields); });
  if (status.Ok()) {
    Log::Info("--- Firebase: push token stored");
  } else {
    Log::Warning("--- Firebase: Failed to set push token in Firestore: {}", status.Error().what());
  }
}

}  // namespace

REGISTER_COMPONENT(FirebaseManager);

void FirebaseManager::Init() {
  instance = this;
  RunnerLaunch::OnTransparencyChecked.Subscribe(this, &FirebaseManager::OnTransparencyChecked);
  services::Get<services::Backend>().Auth().user_deleted.Subscribe(this, &FirebaseManager::OnAccountDeletedElsewhere);
}

// The events are static and outlive this component, so their subscribers are dropped here by hand.
// Clearing `instance` makes `IsRunning` false, which turns the static request calls into no-ops.
void FirebaseManager::OnDestroyed() {
  instance = nullptr;
  OnInitialized.Clear();
  OnInstanceId.Clear();
  OnUserDeleted.Clear();
  OnUserDataDeleted.Clear();
  OnReauthentication.Clear();
  OnSaveConflict.Clear();
  OnSyncError.Clear();
  OnSyncQuestionWithdrawn.Clear();
  OnSyncBusy.Clear();
}

// Each of the two subscriptions removes itself when it fires, so a repeated event cannot start a
// second `InitializeRoutine`.
void FirebaseManager::OnTransparencyChecked() {
  RunnerLaunch::OnTransparencyChecked.Unsubscribe(this);
  UserConsent::TermsAccepted.Subscribe(this, [this] {
    UserConsent::TermsAccepted.Unsubscribe(this);
    StartRoutine(InitializeRoutine());
  });
}

// From the moment `dependenciesOK_` is set, `IsRunning` is true and requests are let through, even
// though sign-in has yet to begin.
Routine FirebaseManager::InitializeRoutine() {
  co_await App::WaitForInternet();
  dependenciesOK_ = co_await CheckAndFixDependencies();
  dependenciesChecked_ = true;
  if (!dependenciesOK_) {
    // A failed start still raises both events, so that whoever waits for start-up goes on; the
    // instance id given is empty.
    OnInitialized.Raise();
    OnInstanceId.Raise({});
    co_return;
  }

  // Started without being awaited: neither the instance id nor the remote configuration holds up
  // the sign-in below. The handle of the first fetch is kept in `remote_`.
  StartRoutine(FetchingInstanceIdCo());
  remote_.first_fetch = StartRoutine(RemoteConfigSetDefaulValues());
  StartAnalyticsCollection();
  Scenes::OnLoaded().Subscribe(this, &FirebaseManager::OnSceneLoaded);
  // Nothing signs in with the save of an account that may be gone.
  if (AccountDeletion::Pending()) {
    StartRoutine(CR_CarryOnDeletion());
  } else {
    SignIn();
  }
}

Task<bool> FirebaseManager::CheckAndFixDependencies() {
  const services::Status status = co_await services::Get<services::Backend>().CheckDependencies();
  if (status.Ok()) {
    services::Get<services::CrashReports>().SetUncaughtErrorsFatal(true);
  } else {
    Log::Error("--- Could not resolve all Firebase dependencies: {}", status.Error().what());
  }
  co_return status.Ok();
}

// Raises `OnInstanceId` on failure too, with whatever `instanceId_` held before, which is empty if
// no fetch has succeeded in this run. The game's own stored id is left alone then, so the logged
// id may differ from the one raised.
Routine FirebaseManager::FetchingInstanceIdCo() {
  const services::Result<std::string> id = co_await services::Get<services::Analytics>().InstanceId();
  const Ref<Game> game = App::Game();
  if (id.Ok()) {
    instanceId_ = id.Value();
    if (instanceId_ != game->AnalyticsInstanceId()) game->SetAnalyticsInstanceId(instanceId_);
  } else {
    Log::Error(id.Error().what());
  }
  Log::Info("-- user_pseudo_id : {}", game->AnalyticsInstanceId());
  OnInstanceId.Raise(instanceId_);
}

bool FirebaseManager::IsRunning() { return instance && instance->dependenciesOK_; }

// A pending deletion empties the id even if the backend still has a user, so
// `IsRunningandConnected` turns false with it.
std::string FirebaseManager::PlayerId() {
  if (!IsRunning() || AccountDeletion::Pending()) return {};
  const std::optional<services::User> user = services::Get<services::Backend>().Auth().CurrentUser();
  return user ? user->id : std::string();
}

std::string FirebaseManager::GetDatabaseEnv() { return Game::Deployment.DATABASE_ENV(); }

void FirebaseManager::QueryOp(Query query) {
  if (IsRunning()) instance->requestQueue_.ProcessRequest(std::move(query));
}

void FirebaseManager::SaveOp(Save save) {
  if (IsRunning()) instance->requestQueue_.ProcessRequest(std::move(save));
}

void FirebaseManager::TransactionOp(Transaction transaction) {
  if (IsRunning()) instance->requestQueue_.ProcessRequest(std::move(transaction));
}

void FirebaseManager::DeleteOp(Delete removal) {
  if (IsRunning()) instance->requestQueue_.ProcessRequest(std::move(removal));
}

Future<Json> FirebaseManager::FetchUserStatus() {
  Log::Info("Fetch Status!");
  const Promise<Json> promise;
  // The callback holds its own copy of the promise, since the answer may come after this function
  // has returned.
  QueryOp({PlayerId() + "/status", [promise](const Json& status, bool ok) {
             if (ok) return promise.Resolve(status);
             promise.Fail(std::make_exception_ptr(std::runtime_error("Failed to fetch user status")));
           }});
  return promise.GetFuture();
}

Task<services::Status> FirebaseManager::WriteOwnDocument(std::function<Future<services::Status>()> write) {
  if (AccountDeletion::Pending()) {
    co_return services::ServiceError(services::ErrorCode::Refused, "The account is being deleted");
  }
  // Counted before the first suspension, with nothing awaited since the check for a deletion. A
  // deletion that begins during either wait below therefore finds this write in the count.
  ++documentWrites_;
  // A database may take a deleted user's token until it expires, and the write would bring back what another device's
  // deletion of the account removed; the sign-in service knows at once.
  services::Status status = co_await services::Get<services::Backend>().Auth().ConfirmUser();
  // When the user is not confirmed, `write` is never called and the caller gets the confirmation's
  // error instead. The count goes down either way.
  if (status.Ok()) status = co_await write();
  --documentWrites_;
  co_return status;
}

void FirebaseManager::UpdatePushToken(const std::string& new_token) {
  if (!IsRunningandConnected()) return Log::Warning("--- Firebase: Cannot update push token - user not authenticated");
  // The user id is taken now, so the token goes to the user signed in at this call.
  instance->StartRoutine(CR_StorePushToken(PlayerId(), new_token));
}

}  // namespace tidemates
