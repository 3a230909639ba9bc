// Keeps the saved game and the story variables in step with their copy under the user's node.
//
// Equal timestamps are taken to mean equal saves. So a timestamp is only ever uploaded together with, or after, every
// change that came before it.
#include "core/app/app.h"
#include "core/app/core_network.h"
#include "core/popups/popup_info.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "core/state/player_file.h"
#include "economy/items/unsettled_grants.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "integrations/analytics/analytics.h"
#include "online/backend/firebase_manager.h"
#include "online/backend/popup_cloud.h"
#include "online/backend/progress_check.h"
#include "story/variables/narrative_vars.h"

namespace tidemates {
namespace {

constexpr char kTimestampPath[] = "/progress/timestamp";
constexpr char kSummaryPath[] = "/progress/summary";
// The user to whom the game has moved, until the two saves are one. The choice is owed even after a restart.
constexpr char kSwitchedToKey[] = "cloud/switched_to";
// The user whom an account switch under way leaves. The sign-in stores the new user's session before the game hears of
// it, so a launch after a kill there finds only this: another user signed in means the switch happened.
constexpr char kSwitchingFromKey[] = "cloud/switching_from";

// Beyond this many uploads in a row without an answer, the oldest of them is not recognised when it has arrived after
// all.
constexpr std::size_t kMostUploadsRemembered = 16;

std::string UploadsKey(const std::string& user) { return "cloud/last_upload/" + user; }

// See `LocalProgress::uploaded`.
std::vector<std::int64_t> Uploads(const std::string& user) {
  std::vector<std::int64_t> uploads;
  for (const std::string& text : Split(Prefs::GetString(UploadsKey(user)), ' ', EmptyParts::Drop)) {
    if (const std::optional<std::int64_t> timestamp = ParseInt64(text)) uploads.push_back(*timestamp);
  }
  return uploads;
}

void StoreUploads(const std::string& user, const std::vector<std::int64_t>& uploads) {
  std::vector<std::string> texts;
  for (const std::int64_t timestamp : uploads) texts.push_back(std::to_string(timestamp));
  Prefs::SetString(UploadsKey(user), Join(texts, " "));
  Prefs::Save();
}

// Before it is sent: an upload whose answer is lost may have arrived all the same. The first is the one known to be
// there, and the newest are the likeliest to have arrived since.
void RememberUpload(const std::string& user, std::int64_t timestamp) {
  std::vector<std::int64_t> uploads = Uploads(user);
  if (std::ranges::find(uploads, timestamp) != uploads.end()) return;
  if (uploads.size() >= kMostUploadsRemembered) uploads.erase(uploads.begin() + 1);
  uploads.push_back(timestamp);
  StoreUploads(user, uploads);
}

// Those sent before it can be there no more.
void ConfirmUpload(const std::string& user, std::int64_t timestamp) {
  std::vector<std::int64_t> uploads = Uploads(user);
  const auto arrived = std::ranges::find(uploads, timestamp);
  if (arrived == uploads.end()) {
    uploads = {timestamp};
  } else {
    uploads.erase(uploads.begin(), arrived);
  }
  StoreUploads(user, uploads);
}

void AnnounceCheckEnded() {
  FirebaseManager::OnInitialized.Raise();
  CoreNetwork::OnSocialConnect.Raise();
  App::ShowLoading(false);
}

// The database gives an object whose keys are 0, 1, 2... back as a list. The saved game holds no lists.
Json WithoutLists(const Json& node) {
  if (!node.is_structured()) return node;
  Json object = Json::object();
  for (const auto& [key, value] : node.items()) {
    if (!value.is_null()) object[key] = WithoutLists(value);
  }
  return object;
}

// The cloud's copy continues the save that this device last sent or loaded, and no other device has written over it.
bool HoldsSaveSeenHere(const std::string& user, const Json& progress) {
  if (!progress.is_object()) return false;
  const std::vector<std::int64_t> uploads = Uploads(user);
  return std::ranges::find(uploads, CloudTimestamp(progress)) != uploads.end();
}

// What an update of `changes`, by path below `node`, makes of it; null or an empty value removes.
Json Updated(Json node, const std::map<std::string, Json>& changes) {
  for (const auto& [path, value] : changes) {
    const std::vector<std::string> keys = Split(path, '/', EmptyParts::Drop);
    if (keys.empty()) continue;
    Json* parent = &node;
    for (std::size_t i = 0;; ++i) {
      if (!parent->is_object()) *parent = parent->is_array() ? WithoutLists(*parent) : Json::object();
      if (i + 1 == keys.size()) break;
      parent = &(*parent)[keys[i]];
    }
    if (value.is_null() || (value.is_structured() && value.empty())) {
      parent->erase(keys.back());
    } else {
      (*parent)[keys.back()] = value;
    }
  }
  return node;
}

void OverwriteStatus(Game& game, const Json& status) {
  if (const std::optional<std::string> book = AsText(Member(status, "lastbook"))) {
    Log::Info("OVERWRITING BOOK: PREVIOUS: {} / NEXT: {}", App::Book(), *book);
    App::SetBook(*book);
  }
  if (const std::optional<std::string> bought = AsText(Member(status, "starter_offer_purchased"))) {
    Log::Info("OVERWRITING STARTER OFFER PURCHASED: PREVIOUS: {} / NEXT: {}", game.StarterOfferPurchased(), *bought);
    if (const std::optional<int> flag = ParseInt(*bought)) game.SetStarterOfferPurchased(*flag == 1);
  }
}

}  // namespace

void FirebaseManager::BeginAccountSwitch() {
  // A payment or a gift while the sign-in runs belongs to whichever save the player keeps.
  UnsettledGrants::Open();
  Prefs::SetString(kSwitchingFromKey, PlayerId());
  Prefs::Flush();
}

// Committed before the new user's first request, as the choice must outlive a kill from here on.
void FirebaseManager::RememberAccountSwitch() {
  Prefs::SetString(kSwitchedToKey, PlayerId());
  Prefs::DeleteKey(kSwitchingFromKey);
  Prefs::Flush();
}

void FirebaseManager::ForgetAccountSwitch() {
  Prefs::DeleteKey(kSwitchingFromKey);
  Prefs::Save();
  // Still the same two saves: what the sign-in's wait noted reaches the cloud with the next upload.
  if (cloud_.settled_user == PlayerId()) UnsettledGrants::Settled();
}

bool FirebaseManager::SwitchedTo(const std::string& user) {
  const std::string left = Prefs::GetString(kSwitchingFromKey);
  return Prefs::GetString(kSwitchedToKey) == user || (!left.empty() && left != user);
}

// Supersedes the check under way.
void FirebaseManager::CheckProgress() {
  UnsettledGrants::Open();
  cloud_.uploading = false;  // A sign-out may have dropped an upload without its callback.
  cloud_.check_owed = false;
  Unsettle();
  const int check = ++cloud_.check;
  cloud_.check_user = PlayerId();
  WithdrawCheckPopup();
  const auto on_read = [this, check](const Json& progress, bool ok) {
    if (IsCurrentCheck(check)) StartRoutine(OnProgressCheck(check, progress, ok));
  };
  QueryOp({cloud_.check_user + "/progress", on_read});
}

bool FirebaseManager::IsCurrentCheck(int check) const {
  return check == cloud_.check && cloud_.check_user == PlayerId();
}

// Without running its choices.
void FirebaseManager::WithdrawCheckPopup() {
  const Ref<Popup> popup = std::exchange(cloud_.check_popup, {});
  if (const Ref<PopupCloud> conflict = popup.As<PopupCloud>()) return conflict->Withdraw();
  if (popup && popup->IsOpen()) PopupManager::Instance()->Done(popup);
}

Routine FirebaseManager::OnProgressCheck(int check, Json progress, bool is_query_ok) {
  if (!is_query_ok) co_return OnProgressUnreadable(check);
  // The saves that follow a verdict are held back until the remote initial values have arrived.
  co_await remote_.first_fetch;
  if (!IsCurrentCheck(check)) co_return;

  const std::string& user = cloud_.check_user;
  cloud_.check_progress = progress;
  const LocalProgress local{.timestamp = App::Game()->TimestampLong(),
                            .switched_account = SwitchedTo(user),
                            .uploaded = Uploads(user),
                            .owed_by_cloud = CloudDebt::Exists()};
  switch (JudgeProgress(local, progress)) {
    case ProgressVerdict::InStep:
      if (local.switched_account) {
        Log::Info("--- ↔ Local and Remote are synchronized");
      } else {
        Log::Info("--- ↔ Local and Remote are synchronized. TS:{}", local.timestamp);
      }
      ConfirmUpload(user, local.timestamp);
      // Grants noted in an earlier launch are in this save but maybe not in the cloud's, and their paths were not kept.
      if (UnsettledGrants::Pending()) co_return KeepLocal();
      Settle();
      co_return OnSynchronized();
    case ProgressVerdict::KeepLocal:
      Log::Info("--- ↑ Overwrite Remote");
      co_return KeepLocal();
    case ProgressVerdict::TakeCloud:
      co_return GetCloud(false);
    case ProgressVerdict::ForceCloud:
      // The flag goes once the operator's copy is committed here (`RemoveOverwriteFlag`).
      Log::Info("--- adminoverwrite");
      co_return GetCloud(true);
    case ProgressVerdict::AskPlayer:
      co_return AskUserSolveConflict(local.timestamp, CloudTimestamp(progress), progress);
  }
}

void FirebaseManager::OnProgressUnreadable(int check) {
  Log::Warning("--- ↔ OnProgressCheck: Query Error");
  if (!cloud_.startProgressCheckDone) return OnSynchronized();
  App::ShowLoading(false);
  cloud_.check_popup = PopupInfo::ShowLiteral("Error", "Unable to sync server data.", Owned(this, [this, check] {
                                                if (!IsCurrentCheck(check)) return;
                                                App::ShowLoading(true);
                                                CheckProgress();
                                              }));
}

void FirebaseManager::OnSynchronized() {
  cloud_.startProgressCheckDone = true;
  AnnounceCheckEnded();
}

void FirebaseManager::AskUserSolveConflict(std::int64_t local, std::int64_t cloud, const Json& progress) {
  if (cloud > local) Log::Info("--- timestamp CLOUD: {} > LOCAL: {}", cloud, local);
  // A later check withdraws this popup. So a choice comes late only when its user has gone without a check, and then
  // nothing else lifts the overlay that the choice raised.
  const auto get_cloud = [this, check = cloud_.check] {
    if (!IsCurrentCheck(check)) return App::ShowLoading(false);
    Log::Info("--- ↓ Overwrite Local");
    GetCloud(false);
  };
  const auto keep_local = [this, check = cloud_.check] {
    if (!IsCurrentCheck(check)) return App::ShowLoading(false);
    Log::Info("--- ↑ Force Overwrite Remote");
    KeepLocal();
  };
  cloud_.check_popup = PopupCloud::Show(local, cloud, Owned(this, get_cloud), Owned(this, keep_local), progress);
}

void FirebaseManager::KeepLocal() {
  // Changes wait behind the whole save, and are not sent at all if it does not arrive.
  cloud_.uploading = true;
  StartRoutine(UploadWhole(cloud_.check));
  OnSynchronized();
}

// The cloud never holds a save that this device has not written: after a kill the device would read an older one, and
// the grants that the cloud's holds would come again. Before the remote initial values no save may be written at all
// (`Game::MayWrite`), and the tree then holds grants that the next launch applies again from a file of their own.
Routine FirebaseManager::UploadWhole(int check) {
  const Ref<Game> game = App::Game();
  while (!game->MayWrite()) {
    co_await NextFrame();
    if (!IsCurrentCheck(check)) co_return;
  }
  game->CheckSanity(false);
  game->Save(true, true);
  Settle();
  const std::int64_t timestamp = game->TimestampLong();
  // The whole save holds every grant noted until now.
  const Json grants = UnsettledGrants::Noted();
  // The variables travel with the timestamp too: a kill between the two writes must not leave it without them.
  const Json vars = App::GetNarrativeVars()->GetFullCloudDictionary();
  Json tree = game->Savegame();
  UnsettledGrants::Strip(tree);
  tree["vars"] = vars;
  while (!PlayerFile::Written(Game::SAVEGAME_ENCRYPTED_FILE)) {
    co_await NextFrame();
    if (!IsCurrentCheck(check)) co_return;
  }
  Log::Info("--- ↑ Request to save FULL savegame in cloud.");
  const std::string user = PlayerId();
  // Only over the cloud save that the check weighed: one that another device has sent since is the player's to see.
  const auto change = [tree = std::move(tree), seen = cloud_.check_progress](const Json& cloud) -> std::optional<Json> {
    if (Member(cloud, "progress") != seen) return std::nullopt;
    return tree;
  };
  const auto on_completed = [this, check, user, timestamp, vars, grants](bool ok, bool written, const Json&) {
    if (written) ConfirmUpload(user, timestamp);
    if (written && cloud_.settled_user == user) UnsettledGrants::Acknowledge(grants);
    if (!IsCurrentCheck(check)) return;
    if (written) return SaveFullNarrativeVars(vars);
    cloud_.uploading = false;
    if (ok) return OnCloudMovedOn();
    Unsettle();
  };
  RememberUpload(user, timestamp);
  TransactionOp({.path = user, .change = change, .onCompleted = on_completed});
}

void FirebaseManager::SaveFullNarrativeVars(const Json& data) {
  Log::Info("--- ↑ Request to save FULL Narrative in cloud");
  SaveOp({.childs = {"vars"}, .jsonString = DumpJson(data), .onSaveCompleted = [this, check = cloud_.check](bool ok) {
            if (!IsCurrentCheck(check)) return;
            if (!ok) Unsettle();
            cloud_.uploading = false;
            UploadUnsent();
          }});
}

void FirebaseManager::GetCloud(bool overwrite_status) {
  cloud_.startProgressCheckDone = true;
  CloudDebt::Set(true);
  QueryOp({.onQueryCompleted = [=, this, check = cloud_.check](const Json& node, bool ok) {
    if (IsCurrentCheck(check)) OverwriteLocal(node, ok, overwrite_status);
  }});
}

void FirebaseManager::OverwriteLocal(const Json& snapshot, bool is_query_ok, bool overwrite_status) {
  if (!is_query_ok || snapshot.is_null()) {
    Log::Info("--- Firebase: error downloading cloud savegame");
    return AnnounceCheckEnded();
  }
  if (DumpJson(snapshot).size() > PlayerFile::kMaxBytes / 2) {  // Encryption adds a third.
    std::string largest;
    std::size_t most = 0;
    for (const auto& [record, value] : snapshot.items()) {
      if (const std::size_t size = DumpJson(value).size(); size > most)
        std::tie(most, largest) = std::pair(size, record);
    }
    Log::Error("--- The cloud savegame is too large to be taken; its largest record is {}", largest);
    return AnnounceCheckEnded();
  }
  for (const char* record : {"status", "library", "progress"}) {
    const Json& node = Member(snapshot, record);
    if (!node.is_null() && !node.is_object()) Log::Warning("--- The cloud's {} is not a JSON object", record);
  }
  if (AsText(Member(Member(snapshot, "progress"), "version")).value_or("0") == "0") {
    Log::Info("--- Firebase: cloud savegame has a not compatible format");
    return AnnounceCheckEnded();
  }
  Log::Info("--- ↓ Firebase: local savegame replaced with cloud savegame");

  // Everything below reaches the disk as one commit at the end of this frame: the story variables, the save, the
  // autosaves it drops and the marks that the choice clears. Nothing here commits earlier.
  const Ref<Game> game = App::Game();
  // What was granted since the check began goes with the device, and is noted again in the cloud's save.
  const std::vector<UnsettledGrant> granted = UnsettledGrants::Take();
  std::map<std::string, int> incomplete_books;
  if (const Json& vars = Member(snapshot, "vars"); !vars.is_null()) {
    try {
      App::GetNarrativeVars()->LoadFromCloud(DumpJson(vars), incomplete_books);
    } catch (const DataError& error) {
      Log::Error("--- The cloud's vars cannot be read, so this device's story variables stay: {}", error.what());
    }
  }
  Json tree = WithoutLists(snapshot);
  // Kept in the save, the flag would return to the cloud with the next whole upload.
  tree["progress"].erase("adminoverwrite");
  game->SetSavegame(std::move(tree));
  UnsettledGrants::ApplyAgain(granted);
  if (!incomplete_books.empty()) Analytics::Send_DeveloperLog(Analytics::DEVELOPER_TAG_INCOMPLETE_VARS_DOWNLOADED, "");

  if (overwrite_status) OverwriteStatus(*game, Member(snapshot, "status"));
  game->OnLoaded();
  // The cloud's own timestamp: the device that sent this save is to find it in step, not be asked about it. Grants
  // applied again make it another save, which needs a timestamp of its own.
  game->Save(true, !granted.empty());
  game->RefreshGems();
  game->DeleteAutosaves();
  Settle();
  ConfirmUpload(PlayerId(), CloudTimestamp(Member(snapshot, "progress")));
  if (overwrite_status) StartRoutine(RemoveOverwriteFlag(cloud_.check));
  AnnounceCheckEnded();
}

// A kill, or a lost answer, before the operator's copy is on this device finds the flag again at the next launch.
Routine FirebaseManager::RemoveOverwriteFlag(int check) {
  while (!PlayerFile::Written(Game::SAVEGAME_ENCRYPTED_FILE)) co_await NextFrame();
  if (IsCurrentCheck(check)) DeleteOp({PlayerId() + "/progress/adminoverwrite"});
}

bool FirebaseManager::SaveCloud(const std::map<std::string, std::string>& data) {
  if (!MayUpload()) {
    Log::Info("--- ↑ CAN'T SAVE CLOUD. Keys saved:{}", data.size());
    return false;
  }
  Log::Info("--- ↑ Request to save in cloud. Keys saved:{}", data.size());
  for (const auto& [path, value] : data) {
    Log::Info("--- {}: {}", path, value);
    instance->cloud_.unsent[path] = value;
  }
  // The save's own values, with its summary, hold every grant noted so far.
  if (data.contains(kSummaryPath)) instance->cloud_.unsent_grants = UnsettledGrants::Noted();
  instance->UploadUnsent();
  return true;
}

void FirebaseManager::SaveLevelNarrativeVars(int season_id, int episode_id, const Json& data) {
  if (!MayUpload()) return;
  const std::vector<std::string> names{"vars", fmt::format("{:02}", season_id), fmt::format("{:03}", episode_id)};
  Log::Info("--- ↑ Request to cloud-Save Narrative VARS at:{}", DumpJson(Json(names)));
  instance->cloud_.unsent['/' + Join(names, "/")] = data;
  instance->UploadUnsent();
}

bool FirebaseManager::MayUpload() { return IsRunningandConnected() && instance->cloud_.settled_user == PlayerId(); }

// The marks go with the frame's commit, which holds the save that the choice leaves.
void FirebaseManager::Settle() {
  UnsettledGrants::Settled();
  cloud_.settled_user = PlayerId();
  Prefs::DeleteKey(kSwitchedToKey);
  Prefs::DeleteKey(kSwitchingFromKey);
  CloudDebt::Set(false);
}

void FirebaseManager::Unsettle() {
  cloud_.settled_user.clear();
  cloud_.unsent.clear();
}

// One update is under way at a time, so that the next can carry the values of one that failed. Each lands only over the
// save that this device last sent or loaded. The database has no condition for an update of several paths, so the
// update replaces the whole user node, on the condition that nobody has changed it since it was read.
void FirebaseManager::UploadUnsent() {
  if (cloud_.uploading || cloud_.unsent.empty() || !MayUpload()) return;
  cloud_.uploading = true;
  const std::map<std::string, Json> sent = std::exchange(cloud_.unsent, {});
  const Json grants = std::exchange(cloud_.unsent_grants, Json::array());
  std::optional<std::int64_t> timestamp;
  if (sent.contains(kTimestampPath)) timestamp = ParseInt64(AsText(sent.at(kTimestampPath)).value_or(""));
  const std::string user = PlayerId();
  const auto change = [sent, user](const Json& cloud) -> std::optional<Json> {
    if (!HoldsSaveSeenHere(user, Member(cloud, "progress"))) return std::nullopt;
    return Updated(cloud, sent);
  };
  const auto on_completed = [this, sent, grants, timestamp, user](bool ok, bool written, const Json&) {
    cloud_.uploading = false;
    const bool settled = cloud_.settled_user == user;
    if (ok && !written) {
      if (settled) OnCloudMovedOn();
      return;
    }
    const bool more_arrived = !cloud_.unsent.empty();
    if (written && timestamp) ConfirmUpload(user, *timestamp);
    if (written && settled) UnsettledGrants::Acknowledge(grants);
    if (!ok && settled) {
      cloud_.unsent.insert(sent.begin(), sent.end());
      if (cloud_.unsent_grants.empty()) cloud_.unsent_grants = grants;
    }
    if (more_arrived) UploadUnsent();
  };
  if (timestamp) RememberUpload(user, *timestamp);
  TransactionOp({.path = user, .change = change, .onCompleted = on_completed});
}

// The cloud holds a save that this device has not seen. Nothing more goes up, and the local changes stay, until the
// player has chosen; a save is not swapped during an episode, so the choice may wait for the home screen.
void FirebaseManager::OnCloudMovedOn() {
  Log::Warning("--- The cloud holds a save from another device; nothing is uploaded until the progress check");
  Unsettle();
  UnsettledGrants::Open();
  cloud_.check_owed = !SceneAllowsProgressCheck();
  if (!cloud_.check_owed) CheckProgress();
}

// Another device may have played while this one was away.
void FirebaseManager::CheckCloudOnResume() {
  if (!MayUpload()) return;
  const std::string user = PlayerId();
  QueryOp({user + "/progress", [this, user](const Json& progress, bool ok) {
             if (ok && MayUpload() && PlayerId() == user && !HoldsSaveSeenHere(user, progress)) OnCloudMovedOn();
           }});
}

}  // namespace tidemates
