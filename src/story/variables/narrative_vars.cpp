/*
 * Holds the saved story variables in memory as season, then episode, then name, and moves them
 * between the encrypted file, the bundled starting text and the cloud's form. Loading checks a
 * text before it replaces the store, and a text that fails leaves an empty store that is saved at
 * once. The setters change memory alone, so a caller has to finish with a save. Beside the live
 * data stands a copy taken at each save, from which the cloud can be given what the file was last
 * told to hold.
 */
#include "story/variables/narrative_vars.h"

#include "core/app/app.h"
#include "core/state/player_file.h"
#include "engine/base/strings.h"
#include "online/backend/cloud_sync.h"

namespace tidemates {
namespace {

constexpr char kFolder[] = "Data";
constexpr char kCloudBackupFile[] = "backup_vars.dat";
constexpr char kInvalidFile[] = "Invalid VARS file....\nReset values";

using CloudEpisode = OrderedMap<std::string, Json>;
using CloudSeason = OrderedMap<std::string, CloudEpisode>;
using CloudCopy = OrderedMap<std::string, CloudSeason>;

// Padding makes the order of the text keys match the order of the numbers: episode 12 becomes
// "012" and sorts after "002", which "12" and "2" would not do.
std::string SeasonKey(int season_id) { return fmt::format("{:02}", season_id); }
std::string EpisodeKey(int episode_id) { return fmt::format("{:03}", episode_id); }

// Valid JSON that is not an object, such as "null" or a list, is turned away before the record is
// parsed, so it counts as unusable rather than as an empty store.
std::optional<NarrativeVars_Data> ReadData(std::string_view text) {
  const std::optional<Json> json = TryParseJson(text);
  return json && json->is_object() ? TryParseRecord<NarrativeVars_Data>(text) : std::nullopt;
}

// Gives the first episode that the season lacks ahead of a later one.
std::optional<int> ImportSeason(NarrativeVars& store, int season_id, const CloudSeason& season) {
  // Compares the keys, in the order they come, with a count from 1. For "001", "002", "004" the
  // count stands at 3 when 4 arrives, so the gap is 3. The first mismatch is kept, and the
  // episodes after it are still imported.
  std::optional<int> gap;
  int expected = 1;
  for (const auto& [key, variables] : season) {
    const std::optional<int> episode_id = ParseInt(key);
    if (!episode_id) {
      Log::Warning("INVALID CLOUD KEY FOR EPISODE:{}", key);
      // A key that is no number is skipped without advancing the count, so it cannot hide or cause
      // a gap.
      continue;
    }
    if (!gap && *episode_id != expected) gap = expected;
    ++expected;
    for (const auto& [name, datum] : variables) {
      // Turns the cloud's "*" back into "$", the reverse of GetCloudSafeKey, so that the names
      // match those the stories use.
      store.SetEpisodeVar(season_id, *episode_id, ReplaceAll(name, "*", "$"), datum);
    }
  }
  return gap;
}

}  // namespace

REGISTER_COMPONENT(NarrativeVars);

void NarrativeVars_Episode::Describe(Schema<NarrativeVars_Episode>& schema) {
  schema.Field("var", &NarrativeVars_Episode::var);
}

void NarrativeVars_Season::Describe(Schema<NarrativeVars_Season>& schema) {
  schema.Field("episodes", &NarrativeVars_Season::episodes);
}

const NarrativeVars_Episode& NarrativeVars_Season::GetEpisode(int level_id) const {
  // Static, because the caller receives a reference that must outlive this call.
  static const NarrativeVars_Episode kEmpty;
  const auto found = episodes.find(EpisodeKey(level_id));
  return found == episodes.end() ? kEmpty : found->second;
}

void NarrativeVars_Data::Describe(Schema<NarrativeVars_Data>& schema) {
  schema.Field("gameVersion", &NarrativeVars_Data::gameVersion);
  schema.Field("seasons", &NarrativeVars_Data::seasons);
  schema.Field("globals", &NarrativeVars_Data::globals);
}

std::string NarrativeVars::GetEpisodeCode(int season_id, int episode_id) {
  return "$s" + SeasonKey(season_id) + EpisodeKey(episode_id);
}

std::string NarrativeVars::GetCloudSafeKey(std::string_view key) { return ReplaceAll(key, "$", "*"); }

bool NarrativeVars::Load() {
  // Without a saved file the store starts from the bundled text, and no cloud debt is raised.
  if (!PlayerFile::Exists(VARS_ENCRYPTED_FILE)) return LoadJSON(App::LoadTextBundled(VARS_FILE, {kFolder}));

  const std::optional<Json> stored = PlayerFile::Read(VARS_ENCRYPTED_FILE);
  const std::optional<std::string> text = stored ? std::optional(DumpJson(*stored)) : std::nullopt;
  // The same check that LoadJSON makes is made here first, because the damaged file must be set
  // aside before LoadJSON falls back to an empty store and saves that over the same name.
  if (!text || !ReadData(*text)) {
    CloudSync::SetDebt(true);
    if (text) SetAside(App::GetPersistentPath(VARS_ENCRYPTED_FILE, {kFolder}));
  }
  return LoadJSON(text);
}

bool NarrativeVars::LoadJSON(const std::optional<std::string>& json_string) {
  // No text and an unusable text end alike, but the second is also logged. The store is replaced
  // only after the whole text has parsed.
  if (!json_string) return StartEmpty();
  std::optional<NarrativeVars_Data> data = ReadData(*json_string);
  if (!data) {
    Log::Warning(kInvalidFile);
    return StartEmpty();
  }
  data_ = std::move(*data);
  return true;
}

bool NarrativeVars::StartEmpty() {
  Reset();
  Save();
  return false;
}

void NarrativeVars::OnCreated() {
  Load();
  // A load that fell back to an empty store has saved and so filled the copy already; a successful
  // one has not, and what it loaded becomes the copy.
  if (!written_) written_ = data_;
}

void NarrativeVars::Save() const {
  PlayerFile::Write(VARS_ENCRYPTED_FILE, ToJson(data_));
  // Kept in step with the write, so that later changes in memory stay out of
  // GetWrittenCloudDictionary until the next save.
  written_ = data_;
}

std::string NarrativeVars::ToJSONString() const { return DumpJson(ToJson(data_)); }

void NarrativeVars::ResetSeason() {
  const std::string key = SeasonKey(App::BookIntId());
  Log::Info("*** Reset NarrativeVars Season {}", key);
  data_.seasons.erase(key);
}

bool NarrativeVars::SetEpisodeVar(int season_id, int episode_id, const std::string& key, Json value) {
  Log::Info("<color=blue>Set Episode Var:{}:{}:{}:{}</color>", season_id, episode_id, key, AsText(value).value_or(""));
  // The square brackets create the season and the episode when they are new, so no record has to
  // be prepared beforehand.
  data_.seasons[SeasonKey(season_id)].episodes[EpisodeKey(episode_id)].var.insert_or_assign(key, std::move(value));
  return true;
}

bool NarrativeVars::ClearEpisode(int season_id, int episode_id) {
  NarrativeVars_Season* season = data_.seasons.Find(SeasonKey(season_id));
  // Empties the episode or creates it empty, but a season without a record is not created.
  if (season != nullptr) season->episodes[EpisodeKey(episode_id)] = {};
  return season != nullptr;
}

const NarrativeVars_Season* NarrativeVars::GetSeasonVar(int season_id) const {
  return data_.seasons.Find(SeasonKey(season_id));
}

namespace {

Json CloudForm(const NarrativeVars_Data& data) {
  Json cloud = Json::object();
  for (const auto& [season_key, season] : data.seasons) {
    // The objects are made before their contents, so a cleared episode still appears, as "012":
    // {}, instead of vanishing from the cloud's form.
    Json& episodes = cloud[season_key] = Json::object();
    for (const auto& [episode_key, episode] : season.episodes) {
      Json& variables = episodes[episode_key] = Json::object();
      for (const auto& [name, datum] : episode.var) variables[NarrativeVars::GetCloudSafeKey(name)] = datum;
    }
  }
  return cloud;
}

}  // namespace

Json NarrativeVars::GetFullCloudDictionary() const { return CloudForm(data_); }

Json NarrativeVars::GetWrittenCloudDictionary() const { return CloudForm(written_.value_or(data_)); }

void NarrativeVars::LoadFromCloud(std::string_view json, std::map<std::string, int>& playing_episode_changes) {
  Log::Info("<b>Load VARS From Cloud:</b> {}", json);
  // Parsing and conversion come before the backup and the reset, so a text that throws leaves the
  // store as it was. A JSON null counts as an empty copy and empties the store.
  const Json received = ParseJson(json);
  const auto copy = received.is_null() ? CloudCopy() : FromJson<CloudCopy>(received);
  PlayerFile::Write(kCloudBackupFile, received);

  Reset();
  for (const auto& [key, season] : copy) {
    const std::optional<int> season_id = ParseInt(key);
    if (!season_id) {
      Log::Warning("INVALID CLOUD KEY FOR SEASON:{}", key);
    } else if (const std::optional<int> gap = ImportSeason(*this, *season_id, season)) {
      // Book 4 with episodes 1, 2 and 4 gives "sunmere_4" the value 3.
      playing_episode_changes[fmt::format("sunmere_{}", *season_id)] = *gap;
    }
  }
  // One save for the whole import, since SetEpisodeVar does not save.
  Save();
}

}  // namespace tidemates
