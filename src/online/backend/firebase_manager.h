// The game's one backend client: start-up, sign-in and linking, the cloud save, the remote configuration and the inbox
// node. It starts once the launch has passed its transparency step, the terms are accepted and the device is online.
//
// The static members are safe at any time: while the backend is not running they do nothing, or give an empty value.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "online/backend/cloud_sync.h"
#include "online/backend/request_queue.h"
#include "services/result.h"

namespace tidemates {

class Inbox;
namespace LiveOps {
class FirebaseEventCollection;
}
namespace services {
struct Credential;
class RemoteConfig;
}  // namespace services

class FirebaseManager : public Component {
 public:
  // `Firebase` is the anonymous account.
  enum class SignProvider { Firebase = 0, Facebook = 1, Apple = 2, Google = 3 };
  using Query = RequestQueue::Query;
  using Save = RequestQueue::Save;
  using Delete = RequestQueue::Delete;
  using Transaction = RequestQueue::Transaction;

  static inline Ref<FirebaseManager> instance;

  // Start-up has ended, with or without a user. It waits for the player's answer to a save conflict, and is raised
  // again by each later progress check.
  static inline Event<> OnInitialized;
  // With the analytics instance id, which is empty when the backend failed to start. Repeated after each sign-in.
  static inline Event<const std::string&> OnInstanceId;
  // With the id of the user who has just been authenticated.
  static inline Event<const std::string&> OnFBIDChanged;
  // Whether each step of an account deletion succeeded.
  static inline Event<bool> OnReauthentication;
  static inline Event<bool> OnUserDataDeleted;
  static inline Event<bool> OnUserDeleted;

  // What the cloud save asks of the screens, which answer it (`CloudPrompts`); the sync itself shows nothing.
  struct SaveConflict {
    std::int64_t local_timestamp = 0;  // epoch seconds
    std::int64_t cloud_timestamp = 0;
    Json node;  // the cloud's node, checked whole (`NodeFault`): the save that loading takes
    Action get_cloud;
    Action keep_local;
  };
  // The two saves differ and the player is to choose one.
  static inline Event<const SaveConflict&> OnSaveConflict;
  // The check could not read the cloud; `retry` begins it again.
  static inline Event<const Action&> OnSyncError;
  // The cloud's save could not be taken: its node is damaged or too large. This device keeps its own save.
  static inline Event<> OnCloudSaveRefused;
  // A later check has superseded the question or the error: it goes, running none of its choices.
  static inline Event<> OnSyncQuestionWithdrawn;
  // Whether the game waits for the sync before the player may go on.
  static inline Event<bool> OnSyncBusy;

  void Init();

  static bool IsRunning();
  static bool IsRunningandConnected() { return !PlayerId().empty(); }
  // Empty while nobody is signed in, and while the account is being deleted.
  static std::string PlayerId();
  static std::string GetDatabaseEnv();

  // Accounts.

  // Whether a device or games-service account is signed in.
  static bool IsLogged();
  // Both end with `CoreNetwork::OnSocialConnect`. A games-service account that another user owns moves the game to
  // that user.
  static void LinkFacebook();
  static void LinkGP(const std::string& auth_code);
  static void SignOutDeveloper();

  // The realtime database. Without a signed-in user a request is dropped and its callback never runs.

  static void QueryOp(Query query);
  static void SaveOp(Save save);
  static void DeleteOp(Delete removal);
  static void TransactionOp(Transaction transaction);

  // The user's "status" node, null when there is none. Fails when it cannot be read.
  static Future<Json> FetchUserStatus();
  // Always ends, on a later frame, with the message `InboxRefreshed`.
  static void FetchInbox();
  // Writes the messages held here and leaves any others. The callback runs whatever the outcome.
  static void SaveInboxToServer(const Ref<Inbox>& inbox, Action on_save_completed = {});
  static void InvokeInboxRefreshed();
  // Claims a message for the claim that `token` names, unless another has been taken first, by a conditional write of
  // its status. `on_decided` runs on a later frame with whether the backend holds this claim, the message as it stands,
  // and nothing for whether when the answer is unknown.
  static void ClaimInboxMessage(const std::string& message_id, const std::string& token, std::int64_t claimed_ts,
                                std::function<void(std::optional<bool> taken, const Json& message)> on_decided);
  static void UpdatePushToken(const std::string& new_token);
  // Writes one of the player's documents (the push token, a competition entry), unless an account's deletion has
  // begun: the deletion's removal of them waits for the writes under way, so that none lands after it. Nor is one
  // written for an account that the sign-in service no longer knows (`OnAccountDeletedElsewhere`).
  static Task<services::Status> WriteOwnDocument(std::function<Future<services::Status>()> write);

  // The cloud save. Nothing is uploaded until a progress check has made the two copies one.

  // Queues an update of each path below the user's node. On false nothing was queued: keep the changes for later.
  static bool SaveCloud(const std::map<std::string, std::string>& data);
  // `episode_id` counts from 1 across the book.
  static void SaveLevelNarrativeVars(int season_id, int episode_id, const Json& data);

  // The remote configuration.

  static bool IsRunningRemoteConfig();
  static services::RemoteConfig& CurrentConfig();
  // By the parameter's own name.
  static std::string GetConfigString(std::string_view key);
  // By the deployment variable that holds the parameter's name, such as "KEY_SHOP".
  static std::string GetRecord(std::string_view variable);
  static std::optional<std::string> ShopConfigJsonRemote();
  static std::string ShopConfigJsonLocal();
  // The built-in wheel unless there is a remote one.
  static std::string SpinWheelJson();
  // The player's A/B test id.
  static std::string TestAB();
  static bool GetPromptNextSeason();

  // The entrants of the live-ops events. Throws `services::ServiceError` while the backend is not running.
  static LiveOps::FirebaseEventCollection& EventDocs();

  // Deleting the account. Each step ends with its event above.

  // The sign-in providers linked to the user; nothing while nobody is signed in.
  static std::optional<std::vector<std::string>> GetAuthProviders();
  static void ReauthenticateApple(const std::string& identity_token, const std::string& authorization_code,
                                  const std::string& raw_nonce);
  // Refused while a request is under way. Once it has succeeded, requests are dropped unless `DeleteUser` fails.
  // Both delete the account of the signed-in user, that of a deletion's mark while one stands, and count an account
  // that is gone already as deleted.
  static void DeleteUserData();
  static void DeleteUser();
  // Whether the last step failed for want of an answer, even when asked again: it may have gone through.
  static bool DeletionUnanswered();
  // Runs a step above and waits for its event, heard for `owner`.
  static Task<bool> AwaitStep(Ref<const Tracked> owner, Event<bool>* report, Action start);

  // Of the last authenticated user.
  std::string firebaseUserId;

  // Whether the grants made now are noted for whichever save the player keeps (`UnsettledGrants`).
  bool NotesGrants() const { return cloud_.state.noting_grants; }

 private:
  struct RemoteConfigState {
    bool isRemoteConfigInitialized = false;
    RoutineHandle first_fetch;
    std::int64_t lastFetch = 0;  // server seconds
  };

  void OnDestroyed() override;
  void OnApplicationPause(bool paused) override;

  // firebase_manager.cpp
  void OnTransparencyChecked();
  Routine InitializeRoutine();
  Task<bool> CheckAndFixDependencies();
  Routine FetchingInstanceIdCo();

  // sign_in.cpp
  static void SignIn();
  Routine WaitForSignIn();
  void OnUserAuthenticated();
  Routine WaitForLink(SignProvider provider, services::Credential credential);
  // Elsewhere a save must not be swapped under the player.
  static bool SceneAllowsProgressCheck();
  static bool MayLink();

  // cloud_save.cpp
  // Before the sign-in of an account switch, and once it has signed in; or when it ends without another user.
  void BeginAccountSwitch();
  static void RememberAccountSwitch();
  void ForgetAccountSwitch();
  void CheckProgress();
  bool IsCurrentCheck(int check) const;
  // A callback of the check under way, which acts only while that check is the latest and its user is signed in;
  // otherwise it runs `when_stale`, if any.
  template <class Callback>
  auto OfCheck(Callback callback, Action when_stale = {}) {
    return [this, check = cloud_.state.check, callback = std::move(callback), when_stale](auto&&... arguments) {
      if (IsCurrentCheck(check)) return callback(arguments...);
      if (when_stale) when_stale();
    };
  }
  Routine OnProgressCheck(int check, Json progress, bool is_query_ok);
  void OnProgressUnreadable();
  void OnSynchronized();
  void AskAboutNode(std::int64_t local, const Json& progress);
  void AskUserSolveConflict(std::int64_t local, std::int64_t cloud, const Json& node);
  // Over another device's save when the player has chosen this one: its orders are granted here first.
  void KeepLocal(bool over_another_save = false);
  Routine UploadWhole(int check, bool over_another_save);
  Task<bool> AccountStands();
  // For a write of `user`'s node that was refused without the node.
  std::function<void()> ForgetsTag(const std::string& user);
  // A write has held these paths outside the save.
  void Delivered(const std::map<std::string, Json>& extra);
  bool AsksForCloudSave(const Json& node) const;
  Task<std::optional<Json>> ReadCloudPrefs();
  // Grants in the saved game the orders that the other save's "prefs" lists and it lacks.
  static void GrantMissingOrders(const Json& other_prefs, std::string_view other);
  static void SaveFullNarrativeVars(Json& tree, const Json& data);
  Json CloudCopy();
  // Whether the saved game and the story variables last written are on the disk.
  static bool SaveOnDisk();
  Routine CR_UploadOnceOnDisk();
  void GetCloud(bool overwrite_status);
  // Takes the node as read, if it may be taken, and ends the check either way.
  void OverwriteLocal(const Json& snapshot, bool is_query_ok, bool overwrite_status);
  bool RefusedAsDamaged(const Json& node);
  void TakeCloudSave(const Json& snapshot, bool overwrite_status);
  Routine SendTakenSave(int check);
  static bool MayUpload();
  void Settle();
  void UploadUnsent();
  void OnCloudMovedOn();
  void CheckCloudOnResume();

  // remote_records.cpp
  Routine RemoteConfigSetDefaulValues();
  Routine RemoteConfigFetchDataAsync();

  // cloud_inbox.cpp
  void OnSceneLoaded(const std::string& scene);
  // `user` is the one whose inbox was read.
  static void OnInboxCheck(const std::string& user, const Json& snapshot, bool ok);

  // online/account/account_deletion.cpp
  Routine CR_DeleteUserData(std::string user);
  // What names the player outside their node: their entries in the events and their push token.
  static Task<services::Status> RemovePersonalData(std::string user);
  Routine CR_DeleteUser(std::string user);
  // A launch that finds the mark of a deletion finishes it, and then closes the game.
  Routine CR_CarryOnDeletion();
  void OnAccountDeletedElsewhere(const std::string& user);

  bool dependenciesChecked_ = false;
  bool dependenciesOK_ = false;
  std::string instanceId_;
  // `Firebase` except during an account switch.
  SignProvider signProvider_ = SignProvider::Firebase;
  std::string firebaseId_PreSign_;
  std::string playerId_PreSign_;
  std::int64_t lastInboxFetch_ = 0;  // server seconds
  // The backend has said that the signed-in account was deleted on another device: nobody signs in in this run.
  bool account_gone_ = false;
  bool deletion_unanswered_ = false;
  // Of `WriteOwnDocument`.
  static inline int documentWrites_ = 0;
  RequestQueue requestQueue_;
  CloudSync cloud_;
  RemoteConfigState remote_;
  std::shared_ptr<LiveOps::FirebaseEventCollection> eventDocs_;
};

}  // namespace tidemates
