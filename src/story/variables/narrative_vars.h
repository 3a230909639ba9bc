// The story variables that finished episodes have saved, by book and episode, in one encrypted file. Reached as
// `App::GetNarrativeVars()`. A season is a book's number; episodes count from 1 across the book.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"

namespace tidemates {

struct NarrativeVars_Episode {
  static void Describe(Schema<NarrativeVars_Episode>& schema);

  // A lower-case name with its "$" to an integer, a text, a truth value or null, in the order of writing.
  OrderedMap<std::string, Json> var;
};

struct NarrativeVars_Season {
  static void Describe(Schema<NarrativeVars_Season>& schema);

  // An empty record for an episode that has none.
  const NarrativeVars_Episode& GetEpisode(int level_id) const;

  std::map<std::string, NarrativeVars_Episode> episodes;  // by three digits
};

struct NarrativeVars_Data {
  static void Describe(Schema<NarrativeVars_Data>& schema);

  std::string gameVersion = "gameVersionTBD";
  OrderedMap<std::string, NarrativeVars_Season> seasons;  // by two digits
  OrderedMap<std::string, std::string> globals;
};

class NarrativeVars : public Component {
 public:
  static constexpr char VARS_FILE[] = "vars.json";
  static constexpr char VARS_ENCRYPTED_FILE[] = "vars.dat";

  // "$s04012" for episode 12 of book 4.
  static std::string GetEpisodeCode(int season_id, int episode_id);
  // The database takes no "$" in a key.
  static std::string GetCloudSafeKey(std::string_view key);

  // When these fail the store is emptied and saved. A file that `Load` cannot use is set aside first.
  bool Load();
  bool LoadJSON(const std::optional<std::string>& json_string);
  void Save() const;
  std::string ToJSONString() const;

  // None of these saves.
  void Reset() { data_ = {}; }
  void ResetSeason();  // of the current book
  bool SetEpisodeVar(int season_id, int episode_id, const std::string& key, Json value);
  // False when the book has no record.
  bool ClearEpisode(int season_id, int episode_id);
  // Null for a book never played. Do not keep it across a change of the store.
  const NarrativeVars_Season* GetSeasonVar(int season_id) const;

  // {season: {episode: {cloud-safe name: datum}}}
  Json GetFullCloudDictionary() const;
  // The same of the store as the last `Save` gave it to the file, or as it was loaded: what the disk holds once the
  // file is written. A change since waits for the next save.
  Json GetWrittenCloudDictionary() const;
  // Replaces the store and saves it. A book whose episodes have a gap gets an entry in `playing_episode_changes` with
  // the first missing one. Throws `DataError`, and changes nothing, for a text that is not of the cloud's form.
  void LoadFromCloud(std::string_view json, std::map<std::string, int>& playing_episode_changes);

 private:
  void OnCreated() override;

  bool StartEmpty();

  NarrativeVars_Data data_;
  mutable std::optional<NarrativeVars_Data> written_;
};

}  // namespace tidemates
