// Keeps the saved game and the story variables in step with their copy under the user's node.
//
// A save is known by its mark (progress_check.h), never by its clock: each written save has an identity of its own, and
// the cloud is in step when it holds the one this device holds. Every upload is the save as it stands on this device's
// disk, written over the node on the version tag of the copy that this device last wrote or read there, so that it
// lands only over a save that this device sent or loaded. The node is shared: the write replaces only what the save
// owns (`SaveOwns`), and carries every other key as the node held it.
#include "core/app/app.h"
#include "core/app/core_network.h"
#include "core/state/game.h"
#include "core/state/player_file.h"
#include "economy/items/unsettled_grants.h"
#include "economy/store/granted_orders.h"
#include "economy/store/held_orders.h"
#include "engine/base/strings.h"
#include "integrations/analytics/analytics.h"
#include "online/backend/cloud_sync.h"
#include "online/backend/firebase_manager.h"
#include "online/backend/node_check.h"
#include "online/backend/progress_check.h"
#include "services/backend/backend.h"
#include "story/variables/narrative_vars.h"

namespace tidemates {
namespace {

// Values that stay with the device that holds them: the grants' notes (`UnsettledGrants`), and the wheel's prize owed
// here, which another device taking this save would pay a second time.
void RemoveDeviceValues(Json& tree) {
  UnsettledGrants::Strip(tree);
  if (const auto status = tree.find("status"); status != tree.end() && status->is_object()) {
    status->erase(Game::kSpinPrizeKey);
  }
}

void AnnounceCheckEnded() {
  FirebaseManager::OnInitialized.Raise();
  CoreNetwork::OnSocialConnect.Raise();
  FirebaseManager::OnSyncBusy.Raise(false);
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
  return SeenHere(CloudSync::Uploads(user), progress);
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

// The devices that hold the user's save, each with how far its save holds the account's numbered orders.
constexpr char kOrderDevices[] = "orderdevices";

// The node with this device's entry among those that hold the user's save, as the save written holds its orders, and
// without the records of orders that every entry's save holds, which marks stand for. Other devices' entries stay as
// they are. `cloud` is the node as read.
Json WithOrdersTaken(Json node, const std::string& user, const Json& cloud) {
  if (!node.is_object() || !Member(node, "prefs").is_object()) return node;
  Json& devices = node[kOrderDevices];
  devices = devices.is_structured() ? WithoutLists(devices) : Json::object();
  const bool older_version = !devices.empty() && GrantedOrders::WrittenByOlderVersion(Member(cloud, "prefs"));
  devices =
      GrantedOrders::Listed(std::move(devices), GrantedOrders::ThisDevice(), GrantedOrders::Taken(node["prefs"], user));
  if (older_version) devices[GrantedOrders::kOlderVersion] = {{"none", 0}};
  node["prefs"] = GrantedOrders::Dropped(std::move(node["prefs"]), user, devices);
  return node;
}

// Whether listing this device as holding what `prefs`, the save taken from `node`, holds of its orders would let some
// of the node's records go.
bool LetsRecordsGo(const Json& node, const Json& prefs, const std::string& user) {
  const Json& devices = Member(node, kOrderDevices);
  const Json listed = GrantedOrders::Listed(devices.is_structured() ? WithoutLists(devices) : Json::object(),
                                            GrantedOrders::ThisDevice(), GrantedOrders::Taken(prefs, user));
  const Json& records = Member(node, "prefs");
  return GrantedOrders::Dropped(records, user, listed) != records;
}

// Why the cloud's node, as read, is refused as damaged: too large to keep, or a part of its save not of the shape and
// range that this game writes (`NodeFault`). Empty when it is not.
std::string Damage(const Json& snapshot) {
  if (DumpJson(snapshot).size() > PlayerFile::kMaxBytes / 2) {  // Encryption adds a third.
    std::string largest;
    std::size_t most = 0;
    for (const auto& [record, value] : snapshot.items()) {
      if (const std::size_t size = DumpJson(value).size(); size > most)
        std::tie(most, largest) = std::pair(size, record);
    }
    return fmt::format("it is too large to be taken; its largest record is {}", largest);
  }
  return NodeFault(snapshot);
}

// Whether the cloud's node, as read and found whole, may replace the saved game here; it logs why not.
bool CanBeTaken(const Json& snapshot) {
  if (snapshot.is_null()) {
    Log::Info("--- Firebase: error downloading cloud savegame");
    return false;
  }
  if (AsText(Member(Member(snapshot, "progress"), "version")).value_or("0") == "0") {
    Log::Info("--- Firebase: cloud savegame has a not compatible format");
    return false;
  }
  return true;
}

// Whether the cloud's story variables, if it holds any, were whole; those that cannot be read leave this device's.
bool LoadCloudVars(const Json& snapshot) {
  std::map<std::string, int> incomplete_books;
  if (const Json& vars = Member(snapshot, "vars"); !vars.is_null()) {
    try {
      App::GetNarrativeVars()->LoadFromCloud(DumpJson(vars), incomplete_books);
    } catch (const DataError& error) {
      Log::Error("--- The cloud's vars cannot be read, so this device's story variables stay: {}", error.what());
    }
  }
  return incomplete_books.empty();
}

// The cloud's node as this device keeps it: what the save owns. Kept in the save, the operator's flag would return to
// the cloud with the next whole upload. A prize owed here stays owed here, and one owed on another device is not paid
// here.
Json LocalCopyOf(const Json& snapshot, const std::string& prize_owed) {
  Json tree = OverNode(WithoutLists(snapshot), Json::object());
  tree["progress"].erase("adminoverwrite");
  RemoveDeviceValues(tree);
  if (!prize_owed.empty()) tree["status"][Game::kSpinPrizeKey] = prize_owed;
  return tree;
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
  cloud_.NoteGrants();
  const std::optional<services::User> left = services::Get<services::Backend>().Auth().CurrentUser();
  CloudSync::BeginAccountSwitch(PlayerId(), left && left->providers.empty());
}

void FirebaseManager::RememberAccountSwitch() { CloudSync::RememberAccountSwitch(PlayerId()); }

void FirebaseManager::ForgetAccountSwitch() {
  CloudSync::ForgetAccountSwitch();
  // Still the same two saves: what the sign-in's wait noted reaches the cloud with the next upload.
  if (cloud_.SettledFor(PlayerId())) cloud_.NoteGrants();
}

// Supersedes the check under way.
void FirebaseManager::CheckProgress() {
  cloud_.NoteGrants();
  const int check = cloud_.BeginCheck(PlayerId());
  OnSyncQuestionWithdrawn.Raise();
  const auto on_read = [this, check](const Json& progress, bool ok) {
    StartRoutine(OnProgressCheck(check, progress, ok));
  };
  QueryOp({cloud_.state.check_user + "/progress", OfCheck(on_read)});
}

bool FirebaseManager::IsCurrentCheck(int check) const { return cloud_.IsCurrentCheck(check, PlayerId()); }

Routine FirebaseManager::OnProgressCheck(int check, Json progress, bool is_query_ok) {
  if (!is_query_ok) co_return OnProgressUnreadable();
  // The saves that follow a verdict are held back until the remote initial values have arrived.
  co_await remote_.first_fetch;
  if (!IsCurrentCheck(check)) co_return;

  const std::string& user = cloud_.state.check_user;
  cloud_.state.check_progress = progress;
  // Over a save that this device sent, the tag of its last write is likely still the node's.
  if (!cloud_.KnowsNode(progress) && HoldsSaveSeenHere(user, progress)) cloud_.RecallNode(user, progress);
  const LocalProgress local{.timestamp = App::Game()->TimestampLong(),
                            .save_id = App::Game()->SaveId(),
                            .switched_account = CloudSync::SwitchedTo(user),
                            .uploaded = CloudSync::Uploads(user),
                            .owed_by_cloud = CloudSync::InDebt()};
  switch (JudgeProgress(local, progress)) {
    case ProgressVerdict::InStep:
      if (local.switched_account) {
        Log::Info("--- ↔ Local and Remote are synchronized");
      } else {
        Log::Info("--- ↔ Local and Remote are synchronized. TS:{}", local.timestamp);
      }
      CloudSync::ConfirmUpload(user, SaveMark(local.save_id, local.timestamp));
      cloud_.state.last_sent = SaveMark(local.save_id, local.timestamp);
      // Grants noted in an earlier launch are in this save but maybe not in the cloud's, and their paths were not kept.
      // Orders that this user paid here while another's save was on the device are granted with that upload too.
      if (UnsettledGrants::Pending() || HeldOrders::WaitFor(user)) co_return KeepLocal();
      Settle();
      co_return OnSynchronized();
    case ProgressVerdict::KeepLocal:
      Log::Info("--- ↑ Overwrite Remote");
      co_return KeepLocal();
    case ProgressVerdict::TakeCloud:
      co_return GetCloud(false);
    case ProgressVerdict::ForceCloud:
      // The flag goes once the operator's copy is committed here (`SendTakenSave`).
      Log::Info("--- adminoverwrite");
      co_return GetCloud(true);
    case ProgressVerdict::AskPlayer:
      co_return AskAboutNode(local.timestamp, progress);
  }
}

void FirebaseManager::OnProgressUnreadable() {
  Log::Warning("--- ↔ OnProgressCheck: Query Error");
  if (!cloud_.state.startProgressCheckDone) return OnSynchronized();
  OnSyncBusy.Raise(false);
  OnSyncError.Raise(Owned(this, OfCheck([this] {
                            OnSyncBusy.Raise(true);
                            CheckProgress();
                          })));
}

void FirebaseManager::OnSynchronized() {
  cloud_.state.startProgressCheckDone = true;
  AnnounceCheckEnded();
}

void FirebaseManager::AskUserSolveConflict(std::int64_t local, std::int64_t cloud, const Json& node) {
  if (cloud > local) Log::Info("--- timestamp CLOUD: {} > LOCAL: {}", cloud, local);
  // A later check withdraws this question. So a choice comes late only when its user has gone without a check, and
  // then nothing else ends the wait that the choice began.
  const Action lift_overlay = [] { OnSyncBusy.Raise(false); };
  const auto get_cloud = OfCheck(
      [this] {
        Log::Info("--- ↓ Overwrite Local");
        GetCloud(false);
      },
      lift_overlay);
  const auto keep_local = OfCheck(
      [this] {
        Log::Info("--- ↑ Force Overwrite Remote");
        KeepLocal(true);
      },
      lift_overlay);
  OnSaveConflict.Raise({.local_timestamp = local,
                        .cloud_timestamp = cloud,
                        .node = node,
                        .get_cloud = Owned(this, get_cloud),
                        .keep_local = Owned(this, keep_local)});
}

void FirebaseManager::KeepLocal(bool over_another_save) {
  // Changes wait behind the whole save, and are not sent at all if it does not arrive.
  cloud_.state.uploading = true;
  StartRoutine(UploadWhole(cloud_.state.check, over_another_save));
  OnSynchronized();
}

// The cloud never holds a save that this device has not written: after a kill the device would read an older one, and
// the grants that the cloud's holds would come again. Before the remote initial values no save may be written at all
// (`Game::MayWrite`), and the tree then holds grants that the next launch applies again from a file of their own.
Routine FirebaseManager::UploadWhole(int check, bool over_another_save) {
  const Ref<Game> game = App::Game();
  while (!game->MayWrite()) {
    co_await NextFrame();
    if (!IsCurrentCheck(check)) co_return;
  }
  const std::string user = PlayerId();
  // A node that has vanished where this device knew a save is a deletion until the account says otherwise: a database
  // may still take the token of a user deleted on another device, and the write would bring the account's save back.
  if (cloud_.state.check_progress.is_null() && !CloudSync::Uploads(user).empty()) {
    Log::Info("--- The cloud savegame is gone; asking whether the account still exists");
    const bool stands = co_await AccountStands();
    if (!IsCurrentCheck(check)) co_return;
    if (!stands) {
      cloud_.state.uploading = false;
      co_return OnProgressUnreadable();
    }
  }
  // The node that the check weighed, when this run holds it whole: a refused write brings it.
  const bool node_at_hand = cloud_.state.node_whole && cloud_.KnowsNode(cloud_.state.check_progress);
  // The other save's paid orders are kept in this one: whichever save the player keeps holds every order once.
  if (over_another_save) {
    std::optional<Json> cloud_prefs;
    if (node_at_hand) {
      cloud_prefs = Member(cloud_.state.node.value, "prefs");
    } else {
      cloud_prefs = co_await ReadCloudPrefs();
      if (!IsCurrentCheck(check)) co_return;
    }
    if (cloud_prefs) GrantMissingOrders(*cloud_prefs, "the cloud's save");
  }
  // The save becomes this user's: it grants their orders only, and those that waited for them here. The device's
  // anonymous account that the switch leaves is never signed in again: what it paid goes with the save kept, the
  // player's.
  GrantedOrders::Adopt(CloudSync::LeftAnonymous(user), user);
  GrantedOrders::KeepOnlyFor(PlayerId());
  HeldOrders::GrantTo(PlayerId());
  GrantedOrders::CloseFinished();
  game->CheckSanity(false);
  game->Save(true, true);
  Settle();
  while (!SaveOnDisk()) {
    co_await NextFrame();
    if (!IsCurrentCheck(check)) co_return;
  }
  Json tree = CloudCopy();
  const std::string mark = CloudMark(Member(tree, "progress"));
  // The whole save holds every grant noted until now.
  const Json grants = UnsettledGrants::Noted(game->WrittenSavegame());
  Log::Info("--- ↑ Request to save FULL savegame in cloud.");
  // Only over the cloud save that the check weighed: one that another device has sent since is the player's to see.
  const auto change = [tree, user, seen = cloud_.state.check_progress,
                       extra = cloud_.state.extra](const Json& cloud) -> std::optional<Json> {
    if (Member(cloud, "progress") != seen) return std::nullopt;
    return WithOrdersTaken(Updated(OverNode(tree, cloud), extra), user, cloud);
  };
  const auto on_completed = [this, check, user, mark, grants, extra = cloud_.state.extra](
                                bool ok, bool written, const Json& node, const std::string& tag) {
    if (written) {
      CloudSync::ConfirmUpload(user, mark);
      cloud_.KnowNode(user, node, tag);
      Delivered(extra);
    }
    if (written && cloud_.SettledFor(user)) UnsettledGrants::Acknowledge(grants);
    if (!IsCurrentCheck(check)) return;
    cloud_.state.uploading = false;
    if (written) {
      cloud_.state.last_sent = mark;
      return UploadUnsent();
    }
    if (!ok) return cloud_.Unsettle();
    cloud_.KnowNode(user, node, tag);
    OnCloudMovedOn();
  };
  // The node is likely as this device last wrote it, when the check found a save sent from here: then its tag serves.
  // Over another device's save, only the node at hand does: a tag of this device's would bring it back to no use.
  std::optional<services::TaggedJson> known;
  if (cloud_.KnowsNode(cloud_.state.check_progress) &&
      (node_at_hand || (!over_another_save && cloud_.state.check_progress.is_object()))) {
    known = cloud_.state.node;
  }
  CloudSync::RememberUpload(user, mark);
  TransactionOp({.path = user,
                 .change = change,
                 .onCompleted = on_completed,
                 .known = std::move(known),
                 .onTagRefused = ForgetsTag(user),
                 .form = "JSONObject"});
}

// Whether the sign-in service still knows the signed-in user. One deleted elsewhere ends the session, and the game
// says so (`OnAccountDeletedElsewhere`).
Task<bool> FirebaseManager::AccountStands() {
  const services::Status status = co_await services::Get<services::Backend>().Auth().ConfirmUser();
  if (!status.Ok()) Log::Warning("--- The account cannot be confirmed: {}", status.Error().what());
  co_return status.Ok();
}

std::function<void()> FirebaseManager::ForgetsTag(const std::string& user) {
  return [this, user] { cloud_.ForgetTag(user); };
}

// A path handed to an upload is in the node once a write has held it, unless it has changed since.
void FirebaseManager::Delivered(const std::map<std::string, Json>& extra) {
  for (const auto& [path, value] : extra) {
    if (const auto held = cloud_.state.extra.find(path); held != cloud_.state.extra.end() && held->second == value) {
      cloud_.state.extra.erase(held);
    }
  }
}

// Nothing when it cannot be read: the whole upload that follows fails on its condition in that case too, or finds the
// check's save, whose orders this device then lacks only if it never held them.
Task<std::optional<Json>> FirebaseManager::ReadCloudPrefs() {
  const Promise<std::optional<Json>> promise;
  QueryOp({PlayerId() + "/prefs",
           [promise](const Json& prefs, bool ok) { promise.Resolve(ok ? std::optional<Json>(prefs) : std::nullopt); }});
  co_return co_await promise.GetFuture();
}

void FirebaseManager::GrantMissingOrders(const Json& other_prefs, std::string_view other) {
  for (const UnsettledGrant& grant :
       GrantedOrders::MissingFrom(Member(App::Game()->Savegame(), "prefs"), other_prefs, PlayerId())) {
    Log::Info("--- An order of {} is granted in this one: {}", other, DumpJson(ToJson(grant)));
    UnsettledGrants::Apply(grant);
  }
  GrantedOrders::TakeMarks(other_prefs, PlayerId());
}

// The variables travel inside the whole upload, so that a kill or another device between two writes cannot leave the
// cloud's save without them, and nothing writes them apart over a save that another device has sent since.
void FirebaseManager::SaveFullNarrativeVars(Json& tree, const Json& data) {
  Log::Info("--- ↑ Request to save FULL Narrative in cloud");
  tree["vars"] = data;
}

// What this device's disk holds, as the cloud's copy of it: the keys of the node that the save owns.
Json FirebaseManager::CloudCopy() {
  Json tree = App::Game()->WrittenSavegame();
  RemoveDeviceValues(tree);
  SaveFullNarrativeVars(tree, App::GetNarrativeVars()->GetWrittenCloudDictionary());
  return OverNode(tree, Json::object());
}

bool FirebaseManager::SaveOnDisk() {
  return !App::Game()->WrittenSavegame().is_null() && PlayerFile::Written(Game::SAVEGAME_ENCRYPTED_FILE) &&
         PlayerFile::Written(NarrativeVars::VARS_ENCRYPTED_FILE);
}

void FirebaseManager::GetCloud(bool overwrite_status) {
  cloud_.state.startProgressCheckDone = true;
  CloudSync::SetDebt(true);
  // The write that the cloud refused brought the node that the check weighed: it is not read again.
  if (cloud_.state.node_whole && cloud_.KnowsNode(cloud_.state.check_progress)) {
    cloud_.state.download_tag = cloud_.state.node.tag;
    const Json node = cloud_.state.node.value;
    return OverwriteLocal(node, true, overwrite_status);
  }
  // A read with the node's tag, which writes nothing: the first upload after it needs no read of its own.
  const auto on_read = [=, this](bool ok, bool, const Json& node, const std::string& tag) {
    cloud_.state.download_tag = tag;
    OverwriteLocal(node, ok, overwrite_status);
  };
  TransactionOp({.path = PlayerId(),
                 .change = [](const Json&) { return std::optional<Json>(); },
                 .onCompleted = OfCheck(on_read)});
}

void FirebaseManager::OverwriteLocal(const Json& snapshot, bool is_query_ok, bool overwrite_status) {
  if (is_query_ok && !snapshot.is_null() && RefusedAsDamaged(snapshot)) return AnnounceCheckEnded();
  if (CanBeTaken(is_query_ok ? snapshot : Json())) TakeCloudSave(snapshot, overwrite_status);
  AnnounceCheckEnded();
}

// Nothing of a damaged node is taken, and nothing is sent over it: an operator's flag stays there for them to see.
bool FirebaseManager::RefusedAsDamaged(const Json& node) {
  const std::string damage = Damage(node);
  if (damage.empty()) return false;
  Log::Error("--- The cloud savegame is refused, and this device keeps its own: {}", damage);
  OnCloudSaveRefused.Raise();
  return true;
}

// The question shows the save that loading it would take: the node read whole and checked, with its tag, from which
// either answer goes on. A node that has moved on since its "progress" was weighed is weighed again.
void FirebaseManager::AskAboutNode(std::int64_t local, const Json& progress) {
  const auto ask = [this, local](const Json& node) {
    AskUserSolveConflict(local, CloudTimestamp(Member(node, "progress")), node);
  };
  if (cloud_.state.node_whole && cloud_.KnowsNode(progress)) {
    if (RefusedAsDamaged(cloud_.state.node.value)) return OnSynchronized();
    return ask(cloud_.state.node.value);
  }
  const auto on_read = [this, ask, progress](bool ok, bool, const Json& node, const std::string& tag) {
    if (!ok) return OnProgressUnreadable();
    if (Member(node, "progress") != progress) return CheckProgress();
    if (RefusedAsDamaged(node)) return OnSynchronized();
    cloud_.KnowNode(cloud_.state.check_user, node, tag);
    ask(node);
  };
  TransactionOp({.path = cloud_.state.check_user,
                 .change = [](const Json&) { return std::optional<Json>(); },
                 .onCompleted = OfCheck(on_read)});
}

// Everything here reaches the disk as one commit at the end of this frame: the story variables, the save, the
// autosaves it drops and the marks that the choice clears. Nothing here commits earlier.
void FirebaseManager::TakeCloudSave(const Json& snapshot, bool overwrite_status) {
  Log::Info("--- ↓ Firebase: local savegame replaced with cloud savegame");
  const Ref<Game> game = App::Game();
  // What was granted since the check began goes with the device, and is noted again in the cloud's save; but an order
  // goes only to the save of the user who paid for it.
  // The device's anonymous account that a switch leaves is never signed in again: what it paid is the player's still.
  const std::string user = PlayerId();
  const std::string left = CloudSync::LeftAnonymous(user);
  std::vector<UnsettledGrant> granted = cloud_.TakeGrants();
  for (UnsettledGrant& grant : granted) {
    if (!left.empty() && grant.user == left) grant.user = user;
  }
  std::erase_if(granted, [&user](const UnsettledGrant& grant) { return !grant.user.empty() && grant.user != user; });
  const bool vars_complete = LoadCloudVars(snapshot);
  Json tree = LocalCopyOf(snapshot, game->SpinPrizeOwed());
  const Json local_prefs = GrantedOrders::Adopted(Member(game->Savegame(), "prefs"), left, user);
  // Another user's orders in this device's save wait here for that user, as the cloud's save is not theirs.
  GrantedOrders::HoldOthers(local_prefs, user);
  game->SetSavegame(std::move(tree));
  UnsettledGrants::ApplyAgain(granted);
  // Orders of this device's save that the cloud's lacks, beyond those just noted: each once in the kept save.
  GrantMissingOrders(local_prefs, "this device's save");
  HeldOrders::GrantTo(user);
  GrantedOrders::CloseFinished();
  const Json& kept_prefs = Member(game->Savegame(), "prefs");
  const Json& cloud_prefs = Member(snapshot, "prefs");
  const bool regranted = !granted.empty() ||
                         Member(kept_prefs, "grantedorders") != Member(cloud_prefs, "grantedorders") ||
                         Member(kept_prefs, "ordergrants") != Member(cloud_prefs, "ordergrants") ||
                         Member(kept_prefs, "ordersgone") != Member(cloud_prefs, "ordersgone");
  if (!vars_complete) Analytics::Send_DeveloperLog(Analytics::DEVELOPER_TAG_INCOMPLETE_VARS_DOWNLOADED, "");

  if (overwrite_status) OverwriteStatus(*game, Member(snapshot, "status"));
  game->OnLoaded();
  // The cloud's own identity: the device that sent this save is to find it in step, not be asked about it. Grants
  // applied again make it another save, which needs an identity and a timestamp of its own.
  if (!regranted) {
    game->SaveKeepingIdentity();
  } else {
    game->Save(true, true);
  }
  game->RefreshGems();
  game->DeleteAutosaves();
  Settle();
  const std::string mark = CloudMark(Member(snapshot, "progress"));
  CloudSync::ConfirmUpload(PlayerId(), mark);
  cloud_.KnowNode(PlayerId(), snapshot, std::exchange(cloud_.state.download_tag, {}));
  cloud_.state.last_sent = mark;
  // The save read back is held here now: when the node, listing this device as holding its orders, would let some of
  // their records go, the save goes up again at once; otherwise this device's entry waits for its next upload.
  if (overwrite_status) cloud_.state.forced_node = snapshot;
  if (overwrite_status || LetsRecordsGo(snapshot, Member(game->Savegame(), "prefs"), user)) {
    StartRoutine(SendTakenSave(cloud_.state.check));
  }
}

// A kill, or a lost answer, before the operator's copy is on this device finds the flag again at the next launch. The
// save here lacks the flag, so its upload removes it, on the tag of the copy just read: a removal apart would change
// that tag, and cost the next upload a read. The same upload lists this device as holding the orders of the save taken.
Routine FirebaseManager::SendTakenSave(int check) {
  while (!PlayerFile::Written(Game::SAVEGAME_ENCRYPTED_FILE)) co_await NextFrame();
  if (!IsCurrentCheck(check)) co_return;
  cloud_.state.resend = true;
  cloud_.state.upload_wanted = true;
  UploadUnsent();
}

bool FirebaseManager::SaveCloud(const std::map<std::string, std::string>& data) {
  if (!MayUpload()) {
    Log::Info("--- ↑ CAN'T SAVE CLOUD. Keys saved:{}", data.size());
    return false;
  }
  Log::Info("--- ↑ Request to save in cloud. Keys saved:{}", data.size());
  CloudSync::State& cloud = instance->cloud_.state;
  for (const auto& [path, value] : data) {
    Log::Info("--- {}: {}", path, value);
    // The save's own values go up with it; a path outside it, such as a developer's upload, rides along.
    const std::vector<std::string> keys = Split(path, '/', EmptyParts::Drop);
    if (!keys.empty() && !SaveOwns(keys.front())) cloud.extra[path] = value;
  }
  cloud.upload_wanted = true;
  instance->UploadUnsent();
  return true;
}

// The variables are on the disk, and in the store, with the commit of this frame; the upload takes them from there.
void FirebaseManager::SaveLevelNarrativeVars(int season_id, int episode_id, const Json& /*data*/) {
  if (!MayUpload()) return;
  const std::vector<std::string> names{"vars", fmt::format("{:02}", season_id), fmt::format("{:03}", episode_id)};
  Log::Info("--- ↑ Request to cloud-Save Narrative VARS at:{}", DumpJson(Json(names)));
  instance->cloud_.state.upload_wanted = true;
  instance->cloud_.state.resend = true;
  instance->UploadUnsent();
}

bool FirebaseManager::MayUpload() { return IsRunningandConnected() && instance->cloud_.SettledFor(PlayerId()); }

// The marks go with the frame's commit, which holds the save that the choice leaves.
void FirebaseManager::Settle() {
  cloud_.NoteGrants();
  cloud_.Settle(PlayerId());
}

// One upload is under way at a time, and the next carries whatever one that failed did not. Each is the save on the
// disk, written whole over the user's node on the tag of the copy that this device last wrote or read there: the
// database has no condition for an update of several paths. While that tag holds, nothing is read first and nothing
// comes back but the new tag; a node changed since comes back with the refusal, and is written again, with what others
// changed in it, only if it still holds a save seen here and no operator asks for the cloud's.
void FirebaseManager::UploadUnsent() {
  if (cloud_.state.uploading || !cloud_.state.upload_wanted || !MayUpload()) return;
  if (!SaveOnDisk()) {
    if (!cloud_.state.waiting_for_disk) StartRoutine(CR_UploadOnceOnDisk());
    return;
  }
  Json body = CloudCopy();
  const std::string mark = CloudMark(Member(body, "progress"));
  cloud_.state.upload_wanted = false;
  // A save written under the identity that the cloud holds already changes nothing there but, after a download, the
  // summary that this device makes of it.
  const bool summary_changed =
      Member(Member(body, "progress"), "summary") != Member(Member(cloud_.state.node.value, "progress"), "summary");
  if (mark == cloud_.state.last_sent && !summary_changed && !cloud_.state.resend && cloud_.state.extra.empty()) return;
  cloud_.state.uploading = true;
  cloud_.state.resend = false;
  const Json grants = UnsettledGrants::Noted(App::Game()->WrittenSavegame());
  const std::string user = PlayerId();
  const auto change = [this, body, user, extra = cloud_.state.extra](const Json& cloud) -> std::optional<Json> {
    if (!HoldsSaveSeenHere(user, Member(cloud, "progress")) || AsksForCloudSave(cloud)) return std::nullopt;
    return WithOrdersTaken(Updated(OverNode(body, cloud), extra), user, cloud);
  };
  const auto on_completed = [this, grants, mark, user, extra = cloud_.state.extra](
                                bool ok, bool written, const Json& node, const std::string& tag) {
    cloud_.state.uploading = false;
    const bool settled = cloud_.SettledFor(user);
    if (ok && !written) {
      if (!settled) return;
      cloud_.KnowNode(user, node, tag);
      return OnCloudMovedOn();
    }
    if (written) {
      CloudSync::ConfirmUpload(user, mark);
      cloud_.KnowNode(user, node, tag);
      cloud_.state.forced_node = nullptr;
      Delivered(extra);
      if (settled) {
        cloud_.state.last_sent = mark;
        UnsettledGrants::Acknowledge(grants);
      }
    }
    // The next save sends it again.
    if (!ok && settled) cloud_.state.last_sent.clear();
    UploadUnsent();
  };
  std::optional<services::TaggedJson> known;
  if (!cloud_.state.node.tag.empty()) known = cloud_.state.node;
  CloudSync::RememberUpload(user, mark);
  TransactionOp({.path = user,
                 .change = change,
                 .onCompleted = on_completed,
                 .known = std::move(known),
                 .onTagRefused = ForgetsTag(user),
                 .form = "Dictionary",
                 .reported = true});
}

// An operator asks for the cloud's save to replace this device's. The upload that follows the replacement removes the
// request from the node that it was found on; a request that comes again, or on another node, is obeyed again.
bool FirebaseManager::AsksForCloudSave(const Json& node) const {
  return Member(Member(node, "progress"), "adminoverwrite") == true && node != cloud_.state.forced_node;
}

Routine FirebaseManager::CR_UploadOnceOnDisk() {
  cloud_.state.waiting_for_disk = true;
  while (!SaveOnDisk()) co_await NextFrame();
  cloud_.state.waiting_for_disk = false;
  UploadUnsent();
}

// The cloud holds a save that this device has not seen, or an operator asks for the cloud's. Nothing more goes up, and
// the local changes stay, until the check has decided; a save is not swapped during an episode, so the choice may wait
// for the home screen.
void FirebaseManager::OnCloudMovedOn() {
  Log::Warning("--- The cloud holds a save from elsewhere, or asks for its own; nothing is uploaded until the check");
  cloud_.Unsettle();
  cloud_.NoteGrants();
  cloud_.state.check_owed = !SceneAllowsProgressCheck();
  if (!cloud_.state.check_owed) CheckProgress();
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
