// The state tree: its nodes, typed access, and the values that belong to no book.
#include "core/state/game.h"

#include <cmath>

#include "core/app/app.h"
#include "core/app/player_prefs_ex.h"
#include "core/config/config.h"
#include "core/time/network_time.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "integrations/analytics/analytics.h"

namespace tidemates {
namespace {

void LogUnreadable(std::string_view key) { Log::Error("Error Casting Key:{}", ToLower(key)); }

// Takes text, as the setters store it, as well as a JSON number: "12" and 12 both read as 12. A
// missing value gives the default silently. Text that is no whole number, or a number that
// `Integer` cannot hold, is logged and gives the default too: "3000000000" is read by `GetLong`,
// while `GetInt` falls back.
template <class Integer>
Integer ReadInteger(const Json& node, std::string_view key, Integer default_value) {
  const Json& value = Member(node, ToLower(key));
  if (value.is_null()) return default_value;
  const std::optional<std::int64_t> number =
      value.is_string() ? ParseInt64(value.get_ref<const std::string&>()) : AsInteger(value);
  if (number && std::in_range<Integer>(*number)) return static_cast<Integer>(*number);
  LogUnreadable(key);
  return default_value;
}

// The cloud hands back a node whose keys are small numbers, such as the save slots, as an array with gaps.
Json& MakeNode(Json& json) {
  if (json.is_object()) return json;
  // By example, [null, a, b] becomes {"1": a, "2": b}: the index turns into the key and the gaps
  // are left out. Null, text or a number has no members to carry over and is replaced by an empty
  // object, which is how `Resolve` creates missing nodes.
  Json node = Json::object();
  for (std::size_t index = 0; json.is_array() && index < json.size(); ++index) {
    if (!json[index].is_null()) node[std::to_string(index)] = std::move(json[index]);
  }
  return json = std::move(node);
}

// A switch is on unless its preference holds something other than 0.
bool ReadSwitch(std::string_view key) { return Prefs::GetInt(key) == 0; }

// On is stored as 0 and off as -1, to match `ReadSwitch`. The event comes after the write, so a
// subscriber that reads the switch finds the new state; it is raised even when the state is the
// same as before.
void WriteSwitch(std::string_view key, bool on, Event<bool>& changed) {
  Prefs::SetInt(key, on ? 0 : -1);
  Prefs::Save();
  changed.Raise(on);
}

}  // namespace

REGISTER_COMPONENT(Game);

void Game::OnCreated() {
  LoadAll();
  SubscribePurchaseHooks();
}

void Game::CleanInstance() {
  OnGemsChange.Clear();
  OnTicketsChange.Clear();
  OnFxChange.Clear();
  OnMusicChange.Clear();
  OnNotificationsChange.Clear();
}

std::string Game::UserProfile::CurrentBook() const {
  return game_->GetString("lastbook", game_->status(), Constants::SEASON_DEFAULT);
}

void Game::UserProfile::SetCurrentBook(std::string_view book) const { game_->Store(game_->status(), "lastbook", book); }

// The queues go with the old tree, or its values would be uploaded over those of the new one.
// `dirty_` is left as it was, which is why the save that follows has to be forced.
void Game::SetSavegame(Json tree) {
  savegame_ = std::move(tree);
  dictToUpload_.clear();
  writtenUpload_.clear();
}

// The queue of changed paths stays with the saved game, not with the cloud sync (`CloudSync`): it is of this tree,
// filled by its setters, moved on by the save that writes them and dropped with the tree, and the sync only takes what
// a save has written.
UploadQueue Game::dictToUpload() const {
  // Starts from what is written and lays the later changes over it, so the newest value of a path
  // wins: with "5" written and "7" set since, the queue holds "7".
  UploadQueue queue = writtenUpload_;
  for (const auto& [path, value] : dictToUpload_) queue[path] = value;
  return queue;
}

// Creates nothing, unlike `Resolve`: once a name is missing, the walk goes on from null and ends
// in null.
const Json& Game::Peek(const SaveNode& node) const {
  const Json* json = &savegame_;
  for (const std::string& name : node.names) json = &Member(*json, name);
  return *json;
}

// Makes an object of each step on the way, so a missing path is created and an array is converted
// where it stands. That alone neither marks the tree dirty nor queues an upload.
Json& Game::Resolve(const SaveNode& node) {
  Json* json = &MakeNode(savegame_);
  for (const std::string& name : node.names) json = &MakeNode((*json)[name]);
  return *json;
}

// Gives back the path, not a reference into the tree, so callers may keep it while the tree
// changes. The accessors below go through here, so a `Peek` right after one finds an object.
SaveNode Game::Ensure(SaveNode node) {
  Resolve(node);
  return node;
}

int Game::GetInt(std::string_view key, const SaveNode& node, int default_value) const {
  return ReadInteger(Peek(node), key, default_value);
}

std::int64_t Game::GetLong(std::string_view key, const SaveNode& node, std::int64_t default_value) const {
  return ReadInteger(Peek(node), key, default_value);
}

// The range is tested before the cast, because converting a double that no float can hold is
// undefined. NaN fails the comparison as well, so it is logged and gives 0.
float Game::GetFloat(std::string_view key, const SaveNode& node) const {
  const Json& value = Member(Peek(node), ToLower(key));
  if (value.is_null()) return 0;
  const std::optional<double> number = AsNumber(value);
  if (number && std::abs(*number) <= std::numeric_limits<float>::max()) return static_cast<float>(*number);
  LogUnreadable(key);
  return 0;
}

// The default stands in only for a missing or null value. An empty text is returned as it is, and
// a value that is not text, such as a number, gives an empty text.
std::string Game::GetString(std::string_view key, const SaveNode& node, std::string_view default_value) const {
  const Json& value = Member(Peek(node), ToLower(key));
  if (value.is_null()) return std::string(default_value);
  return value.is_string() ? value.get<std::string>() : std::string();
}

void Game::SetInt(std::string_view key, int value, const SaveNode& node, std::string_view upload_path) {
  SetString(key, std::to_string(value), node, upload_path);
}

void Game::SetLong(std::string_view key, std::int64_t value, const SaveNode& node, std::string_view upload_path) {
  SetString(key, std::to_string(value), node, upload_path);
}

void Game::SetFloat(std::string_view key, float value, const SaveNode& node, std::string_view upload_path) {
  // This format gives the shortest text that reads back as the same float: 0.1f is stored as
  // "0.1", where `std::to_string` would give "0.100000".
  SetString(key, fmt::format("{}", value), node, upload_path);
}

void Game::SetString(std::string_view key, std::string_view value, const SaveNode& node, std::string_view upload_path) {
  if (key.empty()) {
    Log::Error("Se está intentando guardar una clave vacía.");
    return;
  }
  // Copied before the tree is touched, as `value` may view a text inside the tree that the
  // assignment replaces.
  const std::string text(value);
  Resolve(node)[ToLower(key)] = text;
  if (!upload_path.empty()) dictToUpload_[ToLower(upload_path)] = text;
  // Set even when the new text equals the old one. The other setters end here too, so this is
  // where a typed write marks the tree and joins the queue.
  dirty_ = true;
}

void Game::Store(const SaveNode& node, std::string_view key, std::string_view value) {
  SetString(key, value, node, node.UploadPath(key));
}
void Game::Store(const SaveNode& node, std::string_view key, int value) {
  SetInt(key, value, node, node.UploadPath(key));
}
void Game::Store(const SaveNode& node, std::string_view key, float value) {
  SetFloat(key, value, node, node.UploadPath(key));
}

// The top names here must agree with `kTopNodes`: what that list leaves out counts as belonging to
// others in the cloud.
SaveNode Game::status() { return Ensure(SaveNode() / "status"); }
SaveNode Game::progress() { return Ensure(SaveNode() / "progress"); }
SaveNode Game::prefs() { return Ensure(SaveNode() / "prefs"); }
SaveNode Game::library() { return Ensure(SaveNode() / "library"); }
SaveNode Game::saveslots() { return Ensure(SaveNode() / "saveslots"); }
SaveNode Game::questprogress() { return Ensure(SaveNode() / "questprogress"); }
SaveNode Game::abTests() { return Ensure(SaveNode() / "abtests"); }
SaveNode Game::abTestsNarrative() { return Ensure(abTests() / "narrative"); }

// The test has to come first: `library()` would turn a null tree into an object, and the answer
// would then always be a node.
std::optional<SaveNode> Game::Library() { return savegame_.is_null() ? std::nullopt : std::optional(library()); }

SaveNode Game::GetBookNode(std::string_view book) {
  if (book.empty()) Log::Error("Invalid book, it is null or an empty string. Returning invalid book.");
  return Ensure(library() / (book.empty() ? "invalid" : book));
}

SaveNode Game::GetSaveNode(std::string_view slot_index) {
  if (slot_index.empty()) Log::Error("Null field - returning invalid field");
  return Ensure(saveslots() / (slot_index.empty() ? "invalid" : slot_index));
}

int Game::GamesPlayed() { return GetInt("gamesplayed", status()); }
void Game::SetGamesPlayed(int count) { Store(status(), "gamesplayed", count); }
int Game::FTUE_Landmark() { return GetInt("ftue_landmark", status()); }
void Game::SetFTUE_Landmark(int landmark) { Store(status(), "ftue_landmark", landmark); }
int Game::FTUE_Restart() { return GetInt("ftue_restart", status()); }
void Game::SetFTUE_Restart(int value) { Store(status(), "ftue_restart", value); }
int Game::FTUE_Closet() { return GetInt("ftue_closet", status()); }
void Game::SetFTUE_Closet(int value) { Store(status(), "ftue_closet", value); }
std::string Game::test_ab() { return GetString("test_ab", status()); }
void Game::SetTestAB(std::string_view id) { Store(status(), "test_ab", id); }
std::string Game::CreationTS() { return GetString("creationts", status()); }
void Game::SetCreationTS(std::string_view seconds) { Store(status(), "creationts", seconds); }
std::string Game::AnalyticsInstanceId() { return GetString("analyticsinstanceid", status()); }
void Game::SetAnalyticsInstanceId(std::string_view id) { Store(status(), "analyticsinstanceid", id); }
float Game::Score() { return GetFloat("score", status()); }
void Game::SetScore(float score) { Store(status(), "score", score); }
int Game::gameVersion() { return GetInt("game_version", status()); }
void Game::SetGameVersion(int version) { Store(status(), "game_version", version); }
int Game::sharedAppReward() { return GetInt("share_reward", status()); }
void Game::SetSharedAppReward(int times) { Store(status(), "share_reward", times); }
bool Game::canShowSharedAppReward() { return Level() >= Config::ShareAppLevelAppear() && sharedAppReward() == 0; }

int Game::Level() { return GetInt("level", progress()); }
void Game::SetLevel(int level) { Store(progress(), "level", level); }
std::string Game::Version() { return GetString("version", progress()); }
void Game::SetVersion(std::string_view version) { Store(progress(), "version", version); }
std::string Game::Timestamp() { return GetString("timestamp", progress()); }
void Game::SetTimestamp(std::string_view seconds) { Store(progress(), "timestamp", seconds); }
std::string Game::SaveId() { return GetString("saveid", progress()); }
void Game::SetSaveId(std::string_view id) { Store(progress(), "saveid", id); }
std::string Game::Summary() { return GetString("summary", progress()); }
void Game::SetSummary(std::string_view summary) { Store(progress(), "summary", summary); }

// 0 stands both for a save that was never stamped and for a damaged stamp. Only the damaged one is
// logged and reported, again at each call.
std::int64_t Game::TimestampLong() {
  const std::string text = Timestamp();
  if (text.empty()) return 0;
  if (const auto seconds = ParseInt64(text)) return *seconds;
  const std::string error = "Error parsing Timestamp " + text + ": it is not a whole number";
  Log::Error(error);
  Analytics::Send_Error(error);
  return 0;
}

bool Game::ABS5UnlockAllCloset() { return GetInt("s5unlockallcloset", abTests()) != 0; }
void Game::SetABS5UnlockAllCloset(bool /*value*/) { Store(abTests(), "s5unlockallcloset", 1); }
// Returns a copy, which the caller may keep while later calls change the tree; the reference from
// `Peek` would not allow that.
Json Game::ABNarrative() { return Peek(abTestsNarrative()); }

void Game::ABNarrativeSave(const Json& new_narrative) {
  if (!new_narrative.is_object() || new_narrative.empty()) return;
  for (const auto& [test, values] : new_narrative.items()) {
    // Created before the values are looked at, so a book whose entry is no object still gets its
    // empty node.
    const SaveNode node = Ensure(abTestsNarrative() / test);
    if (!values.is_object()) continue;
    for (const auto& [key, value] : values.items()) {
      // The stored variant wins: with "a" stored, an incoming "b" for the same episode is dropped.
      // The key is lower-cased for the test because `SetString` stores it so; otherwise "Ep1"
      // would never match "ep1" and would overwrite it.
      if (!Peek(node).contains(ToLower(key))) Store(node, key, PlainText(value));
    }
  }
  // Not forced, so a call that adds nothing causes no write of its own.
  Save();
}

bool Game::Music() { return ReadSwitch(Constants::PREFS_MUSIC); }
void Game::SetMusic(bool on) { WriteSwitch(Constants::PREFS_MUSIC, on, OnMusicChange); }
bool Game::Fx() { return ReadSwitch(Constants::PREFS_FX); }
void Game::SetFx(bool on) { WriteSwitch(Constants::PREFS_FX, on, OnFxChange); }
bool Game::Notifications() { return ReadSwitch(Constants::PREFS_NOTIFICATIONS); }
void Game::SetNotifications(bool on) { WriteSwitch(Constants::PREFS_NOTIFICATIONS, on, OnNotificationsChange); }
bool Game::RateUsPopupSeen() { return PlayerPrefsEx::IsSet(Constants::PREFS_RATE_US_SEEN); }
void Game::SetRateUsPopupSeen(bool seen) { PlayerPrefsEx::Set(Constants::PREFS_RATE_US_SEEN, seen); }

// "-" marks a slot whose name was never stored; a stored name of blanks is trimmed to an empty
// text instead. Asking also creates the slot's node, as `GetSaveNode` does.
std::string Game::SaveNameGet(std::string_view slot) { return Trim(GetString("name", GetSaveNode(slot), "-")); }
void Game::SaveNameSet(std::string_view slot, std::string_view name) { Store(GetSaveNode(slot), "name", name); }
std::string Game::SaveDateGet(std::string_view slot) { return Trim(GetString("date", GetSaveNode(slot), "-")); }
void Game::SaveDateSet(std::string_view slot, std::string_view date) { Store(GetSaveNode(slot), "date", date); }
std::string Game::SaveVarsGet(std::string_view slot) { return Trim(GetString("vars", GetSaveNode(slot))); }
void Game::SaveVarsSet(std::string_view slot, std::string_view vars) { Store(GetSaveNode(slot), "vars", vars); }
std::string Game::SaveProgressGet(std::string_view slot) { return Trim(GetString("progress", GetSaveNode(slot))); }
void Game::SaveProgressSet(std::string_view slot, std::string_view progress) {
  Store(GetSaveNode(slot), "progress", progress);
}
std::string Game::SaveQAModeGet(std::string_view slot) { return Trim(GetString("qa_mode", GetSaveNode(slot))); }
void Game::SaveQAModeSet(std::string_view slot, std::string_view qa_mode) {
  Store(GetSaveNode(slot), "qa_mode", qa_mode);
}

// Replaces all five values of the slot, so nothing of an earlier save in it shows through. They
// change only the tree and the upload queue; the caller has to `Save` for them to reach the file.
void Game::SaveToSlot(int slot_index, std::string_view slot_name, std::string_view vars_data,
                      std::string_view progress_data, bool qa_mode) {
  const std::string slot = std::to_string(slot_index);
  SaveDateSet(slot, FormatValue(NetworkTime::ToLocalTime(NetworkTime::NowDateTime()), "g"));
  SaveNameSet(slot, slot_name);
  SaveVarsSet(slot, vars_data);
  SaveProgressSet(slot, progress_data);
  SaveQAModeSet(slot, FormatValue(qa_mode));
}

}  // namespace tidemates
