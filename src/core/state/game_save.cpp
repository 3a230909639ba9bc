// The state tree's file, its defaults and its way to and from the cloud.
#include <algorithm>

#include "core/app/app.h"
#include "core/config/config.h"
#include "core/state/game.h"
#include "core/state/player_file.h"
#include "core/time/network_time.h"
#include "core/util/extensions.h"
#include "economy/items/early_grants.h"
#include "economy/items/game_item.h"
#include "economy/items/initial_values.h"
#include "engine/base/digest.h"
#include "engine/base/outbox.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "integrations/analytics/analytics.h"
#include "online/backend/cloud_sync.h"
#include "online/backend/firebase_manager.h"
#include "services/attribution/attribution.h"
#include "story/player/narrative_canvas.h"

namespace tidemates {
namespace {

constexpr Seconds kUploadDelay = 1s;
constexpr int kLastLandmarkOfNewPlayer = 6;
constexpr std::size_t kSaveIdBytes = 16;
// In the preferences of a tree begun from the built-in defaults, until the remote starting gems are given.
constexpr char kInitialGemsDue[] = "initialgemsdue";

// Null when the resource does not parse. A new player's tree: the remote starting gems are due to it.
std::optional<Json> ReadDefaultTree() {
  const auto text = App::LoadTextBundled(Game::SAVEGAME_FILE, {"Data"}, TextEncoding::Utf8, true);
  if (!text) return std::nullopt;
  Json tree = TryParseJson(*text).value_or(Json());
  if (tree.is_object()) tree["prefs"][kInitialGemsDue] = "1";
  return std::optional<Json>(std::move(tree));
}

// The game uploads lower-case names; other writers may keep the capitals.
std::optional<std::string> CloudText(const Json& status, std::string_view name) {
  const Json& value = Member(status, name);
  return AsText(value.is_null() ? Member(status, ToLower(name)) : value);
}

void LogPurchaseFacts(Game& game, std::string_view when) {
  Log::Info("User status {}: payer {}, purchases {}, last purchase {}, total value {}", when, game.Payer(),
            game.IAPPurchaseCount(), game.TimeLastPurchase(), game.IAPTotalPurchaseValue());
}

}  // namespace

bool Game::LoadAll() {
  if (isDataReady_) return true;
  dictToUpload_.clear();
  writtenUpload_.clear();
  isDataReady_ = LoadSaveGame();
  return isDataReady_;
}

bool Game::LoadSaveGame() {
  const char* file = PlayerFile::Exists(SAVEGAME_ENCRYPTED_FILE) ? SAVEGAME_ENCRYPTED_FILE : SAVEGAME_FILE;
  const bool stored = PlayerFile::Exists(file);
  std::optional<Json> tree = stored ? PlayerFile::Read(file) : ReadDefaultTree();
  if (!tree && !stored) {
    Log::Info("Not found SaveGame");
    return false;
  }

  if (!stored || !tree || tree->empty()) CloudSync::SetDebt(true);
  if (tree && !tree->empty()) {
    savegame_ = std::move(*tree);
    // What the disk holds.
    if (stored) written_ = savegame_;
  } else {
    Log::Warning("Savegame is empty");
    ReloadDefault(false);
  }
  CheckSanity(true);
  OnLoaded();
  return true;
}

void Game::ReloadDefault(bool trigger_events) {
  std::optional<Json> tree = ReadDefaultTree();
  if (!tree) {
    Log::Error("There is NO DEFAULT SAVEGAME");
    return;
  }
  savegame_ = std::move(*tree);
  if (savegame_.empty()) {
    Log::Error("Savegame from Resources is empty");
  } else {
    Log::Info("Loaded <b><color=cyan>Default Game</color></b>: {}", DumpJson(savegame_));
    Save(true);
  }
  if (trigger_events) RefreshGems();
}

void Game::CheckSanity(bool save) {
  if (!Member(savegame_, "library").is_object()) {
    Log::Warning("ERROR checking SaveGame");
  } else if (savegame_["library"].erase("") > 0) {
    const std::string rule(58, '-');
    Log::Warning(rule);
    Log::Warning("!!!!! CORRUPT SAVEGAME - LIBRARY WITH EMPTY ITEM (library)");
    Log::Warning(rule);
    if (save) Save(true);
  }
  if (savegame_.is_object()) savegame_.erase("levels");
}

void Game::OnLoaded() {
  try {
    const std::string id = FirebaseManager::TestAB();
    if (id.empty()) return;
    Log::Info("<b><color=orange># Loaded SaveGame #</color></b> | ServerAB: {} | LocalAB: {}", id, test_ab());
    SetTestAB(id);
  } catch (const std::exception&) {
    Analytics::Send_DeveloperAlert(Analytics::DEVELOPERALERT_TAG_REMOTE_CONFIG_MALFORMED, "FIREBASEMANAGER_TESTAB");
  }
}

bool Game::Dirty() const { return dirty_ || !PlayerFile::Written(SAVEGAME_ENCRYPTED_FILE); }

bool Game::MayWrite() const { return launched_ || InitialValues::Exists(); }

void Game::Save(bool force, bool update_ts) {
  if (!MayWrite()) return;
  if (savegame_.empty()) {
    Log::Info("Savegame not saved, is empty.");
    return;
  }
  if (!force && !dirty_) return;

  // A save that changes nothing of the tree on the disk stays the save that it was.
  const bool changed = written_.is_null() || savegame_ != written_;
  const std::string now = std::to_string(NetworkTime::NowTS());
  // The launch compares the stored timestamp with the cloud's; its routine saves must not make a stale game look new.
  if (update_ts && (force || launched_) && !keepIdentity_) SetTimestamp(now);
  if (!keepIdentity_ && changed) SetSaveId(ToHex(Random::SecureBytes(kSaveIdBytes)));
  RecordFirstSave(now);
  SetSummary(SummaryCollect());
  Log::Info("Save game: {}, summary: {}", Timestamp(), Summary());

  dirty_ = !PlayerFile::Write(SAVEGAME_ENCRYPTED_FILE, savegame_);
  if (!dirty_) Outbox::Release(kSaveReports);
  written_ = savegame_;
  for (auto& [path, value] : dictToUpload_) writtenUpload_[path] = std::move(value);
  dictToUpload_.clear();
  // The tree now holds what they granted.
  if (!dirty_) EarlyGrants::TreeWritten();
  SaveCloud();
}

void Game::SaveKeepingIdentity() {
  keepIdentity_ = true;
  Save(true, false);
  keepIdentity_ = false;
}

void Game::SaveWithFrameCommit() {
  // A value set again as it was leaves the save the one that it is.
  if (!dirty_ || savegame_ == written_) return;
  // An autosave goes past the story lines and the choice before it, so what they changed goes with it. Other changes
  // wait for a save of their own: one made just after a save that keeps the cloud's identity, such as the tickets'
  // origin set again on taking the cloud's save, would otherwise make it another device's save at once.
  const std::vector<std::string> autosaves = NarrativeCanvas::GetAutoSaveNames(App::Book());
  if (std::ranges::any_of(
          autosaves, [](const std::string& name) { return !PlayerFile::Written(name) && PlayerFile::Exists(name); })) {
    Save();
  }
}

void Game::RecordFirstSave(const std::string& now) {
  const SaveNode node = status();
  if (Peek(node).empty()) return;
  const auto record = [&](std::string_view key, std::string_view label, const auto& get_value) {
    if (Peek(node).contains(key)) return;
    const std::string value = get_value();
    Store(node, key, value);
    Log::Info("--- {} saved: {}", label, value);
  };
  record("creationts", "Creation timestamp", [&] { return now; });
  record("creationversion", "Creation version", App::Version);
  record("platform", "Player Platform", Kestrelle::Helpers::GetPlatform);
  record("appsflyer_id", "Player AF_ID", [] { return services::Get<services::Attribution>().getAppsFlyerId(); });
}

std::string Game::SummaryCollect() {
  return fmt::format("{};{};{};{};{}", Gems(), Tickets(), GamesPlayed(), App::Book(), TicketEpisodesGet(App::Book()));
}

void Game::SaveCloud() {
  synchCoroutine_.Stop();
  synchCoroutine_ = StartRoutine(UploadCloud());
}

Routine Game::UploadCloud() {
  co_await Wait(kUploadDelay);
  // The cloud hears only what is on the disk: after a kill the device would read an older save than the cloud's.
  while (!PlayerFile::Written(SAVEGAME_ENCRYPTED_FILE)) co_await Wait(kUploadDelay);
  const Json& progress = Member(written_, "progress");
  for (const char* key : {"timestamp", "saveid"}) {
    if (const std::string text = AsText(Member(progress, key)).value_or(""); !text.empty()) {
      writtenUpload_[std::string("/progress/") + key] = text;
    }
  }
  writtenUpload_["/progress/summary"] = AsText(Member(progress, "summary")).value_or("");
  if (!FirebaseManager::SaveCloud(writtenUpload_)) co_return;
  Log::Info("<color=green>Upload to cloud succeeded!</color>");
  writtenUpload_.clear();
}

void Game::CheckForInitialValues() {
  launched_ = true;
  if (GamesPlayed() > 1 || FTUE_Landmark() > kLastLandmarkOfNewPlayer) return;
  SetInitialGems();
  SetInitialTickets();
  SetInitialBalances();
  OnEpisodeChange.Raise(App::GetEpisodeNameInt());
  Save(false, false);
}

void Game::SetInitialGems() {
  if (Pref_InitialGems()) return;
  const int gems = InitialValues::Gems();
  if (gems >= 0 && gems != Constants::DEFAULT_GEMS) {
    // A new player's balance is the built-in one with what was granted or spent before the remote values came: only
    // the built-in part is replaced. A stored tree from before the mark gets them only while it holds that part alone.
    // Without remote gems, `gems` is the balance itself, which stays.
    if (GetInt(kInitialGemsDue, prefs()) != 0) {
      if (InitialValues::GivesGems()) {
        SetGems(static_cast<int>(
            std::clamp<std::int64_t>(std::int64_t{Gems()} + gems - Constants::DEFAULT_GEMS, 0, kMaxBalance)));
      }
    } else if (Gems() == Constants::DEFAULT_GEMS) {
      SetGems(gems);
    }
  }
  SetPref_InitialGems(true);
}

void Game::SetInitialTickets() {
  if (Pref_InitialTickets()) return;
  const int tickets = InitialValues::Tickets();
  const int balance = Tickets();
  if (tickets > 0 && tickets != balance && balance == Config::TicketsMaxAmount()) {
    // The origin comes first: a lives counter that hears of the change counts regained tickets from it.
    if (tickets < balance) SetTicketsOriginTS(NetworkTime::NowTS());
    SetTickets(tickets);
  }
  SetPref_InitialTickets(true);
}

Task<> Game::FetchUserStatus() {
  // The caller owns this task, so the store may be gone after the wait.
  const Ref<Game> self = this;
  const Json status = co_await FirebaseManager::FetchUserStatus();
  if (status.is_null()) {
    Log::Info("The user's status snapshot is missing");
    co_return;
  }
  LogPurchaseFacts(*self, "on this device");
  CopyPurchaseFacts(status);
  LogPurchaseFacts(*self, "after the fetch");
  Save();
}

void Game::CopyPurchaseFacts(const Json& status) {
  const auto text = [&](std::string_view name) { return CloudText(status, name).value_or(""); };
  if (ParseBool(text("payer")).value_or(false)) SetPayer(true);
  if (const auto count = ParseInt(text("purchasecount"))) SetIAPPurchaseCount(*count);
  if (const auto time = CloudText(status, "timelastpurchase")) SetTimeLastPurchase(*time);
  if (const auto id = CloudText(status, "lastpurchasedproductId")) SetLastPurchasedProductId(*id);
  if (const auto usd = ParseDouble(text("lastpurchasevalueUSD"))) SetLastPurchaseValueInUsd(static_cast<float>(*usd));
  if (const auto total = ParseDouble(text("totalpurchasevalue"))) SetIAPTotalPurchaseValue(static_cast<float>(*total));
}

}  // namespace tidemates
