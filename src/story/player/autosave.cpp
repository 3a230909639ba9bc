// The file that lets an episode be taken up again: one a book, rewritten after every choice.
#include "core/app/app.h"
#include "engine/base/strings.h"
#include "story/player/narrative_canvas.h"
#include "story/player/runtime_save.h"

namespace tidemates {
namespace {

const Subfolders kFolder{"Data"};
constexpr char kPrefix[] = "Autosave_";
constexpr char kCloudSuffix[] = "_Cloud.json";
constexpr char kSuffix[] = ".json";

std::string Orange(const std::string& text) { return "<color=orange><b>" + text + "</b></color>"; }

// An empty key stands for the running book, and without one the stem is "Autosave_Unknown";
// "sunmere_4" gives "Autosave_sunmere_4".
std::string AutosaveStem(const std::string& book_key) {
  const std::string book = book_key.empty() ? App::Book() : book_key;
  return kPrefix + (book.empty() ? "Unknown" : book);
}

// A file that cannot be read and an empty one both give "", which callers treat as not found.
std::string ReadAutosave(const std::string& file_name) { return App::LoadText(file_name, kFolder).value_or(""); }

struct Examination {
  enum class Finding { Loadable, BadFile, Outdated, OtherEpisode };

  // The verdict goes to the caller; the finding lets RuntimeProgress_LoadJSON choose how to log
  // it.
  Finding finding;
  AutosaveVerdict verdict;
  std::shared_ptr<RuntimeSave> record = nullptr;  // None when the text does not parse.
};

// Tests a save against the running episode and changes nothing. The first test that fails gives
// the reason, so the order counts: a save of another episode is reported as such before its hash
// or version is compared. A record that parsed is handed back even when it is refused.
Examination Examine(const std::string& file_name, const std::string& text, const RuntimeSave& running) {
  using enum Examination::Finding;
  if (text.empty()) return {BadFile, {.reason = "PROGRESS FILE '" + file_name + "' NOT FOUND!"}};

  Json json;
  std::shared_ptr<RuntimeSave> saved;
  try {
    // The parsed JSON is kept beside the record because the last test asks it directly for a null
    // VM.
    json = ParseJson(text);
    saved = std::make_shared<RuntimeSave>(FromJson<RuntimeSave>(json));
  } catch (const DataError&) {
    return {BadFile, {.reason = "EXCEPTION IN JSON FILE '" + file_name + "'!"}};
  }
  const auto refuse = [&](Examination::Finding finding, std::string reason) {
    return Examination{finding, {.reason = std::move(reason)}, saved};
  };

  if (saved->episodeID == 0 && file_name == NarrativeCanvas::GetAutoSaveName()) {
    return refuse(BadFile, "PROGRESS FILE IS FOR TEST-LEVEL. DISCARD!");
  }
  if (saved->bookKey != running.bookKey || saved->episodeID != running.episodeID) {
    const std::string reason =
        fmt::format("Can't playback saved <b>{} episode {}</b>\nwhile playing\n<b>{} episode {}</b>", saved->bookKey,
                    saved->episodeID, running.bookKey, running.episodeID);
    // This verdict also carries the saved episode and book, so the caller can tell what the file
    // belongs to.
    return {OtherEpisode, {false, reason, std::to_string(saved->episodeID), saved->bookKey}, saved};
  }
  if (saved->md5 != running.md5) {
    return refuse(Outdated, fmt::format("<b>Invalid MD5 Hash.</b>\nSaved: {} Build: {}", saved->md5, running.md5));
  }
  if (saved->version != running.version) {
    return refuse(Outdated,
                  fmt::format("<b>Invalid Runtime Version.</b> Saved: {} Build: {}", saved->version, running.version));
  }
  if (json.contains("VM") && json["VM"].is_null())
    return refuse(Outdated, "<b>Invalid Autosaved Version.</b> No VM found");
  return {Loadable, {.loadable = true}, saved};
}

}  // namespace

std::set<std::string> BooksWithAutosave() {
  std::set<std::string> books;
  std::error_code no_folder;
  // With the error code, a folder that does not exist gives an empty set and no exception.
  for (const Path& file : std::filesystem::directory_iterator(App::PersistentDataPath() / kFolder.front(), no_folder)) {
    const std::string name = file.filename().string();
    // The cloud suffix has to be tried first, as it ends in ".json" too:
    // "Autosave_sunmere_4_Cloud.json" must give "sunmere_4", not "sunmere_4_Cloud". The set then
    // counts a book with both files once.
    const std::string_view suffix = name.ends_with(kCloudSuffix) ? kCloudSuffix : kSuffix;
    if (!name.starts_with(kPrefix) || !name.ends_with(suffix)) continue;
    books.emplace(WithoutPrefix(name.substr(0, name.size() - suffix.size()), kPrefix));
  }
  return books;
}

// The name depends on the player that is live at the call: cloud if it says so, local without a
// player. GetAutoSaveNames gives both names whatever the mode.
std::string NarrativeCanvas::GetAutoSaveName(const std::string& book_key) {
  const auto player = GetInstance();
  return AutosaveStem(book_key) + (player && player->narrativeCloud ? kCloudSuffix : kSuffix);
}

std::vector<std::string> NarrativeCanvas::GetAutoSaveNames(const std::string& book_key) {
  return {AutosaveStem(book_key) + kSuffix, AutosaveStem(book_key) + kCloudSuffix};
}

// Just parses the file: the record may belong to another episode or build, which Examine would
// refuse. Null when the text does not parse.
std::shared_ptr<RuntimeSave> NarrativeCanvas::RuntimeProgress_GetAutosave(const std::string& book_key) {
  auto record = TryParseRecord<RuntimeSave>(ReadAutosave(GetAutoSaveName(book_key)));
  return record ? std::make_shared<RuntimeSave>(*std::move(record)) : nullptr;
}

// Compares book and episode alone. A save with another hash or version still answers true here,
// and RuntimeProgress_Load can refuse it afterwards.
bool NarrativeCanvas::RuntimeProgress_IsPlayingEpisode(const std::string& book_key, int episode) {
  const auto refuse = [](std::string_view why) {
    Log::Info(why);
    return false;
  };
  Log::Info("Is Playing {} Episode {}?", book_key, episode);
  const std::string text = ReadAutosave(GetAutoSaveName(book_key));
  if (text.empty()) return refuse("Not found");
  const auto saved = TryParseRecord<RuntimeSave>(text);
  if (!saved) return refuse("Not found (Error)");
  if (saved->episodeID == 0 && GetAutoSaveName(book_key) == GetAutoSaveName()) return refuse("Not found (Episode 0)");
  if (saved->bookKey != book_key || saved->episodeID != episode) return refuse("Not found (Episode Mismatch)");
  Log::Info("Yes. Found Temporal SaveGame {}{}", book_key, episode);
  return true;
}

bool NarrativeCanvas::RuntimeProgress_Delete(const std::string& file_name) {
  if (file_name.empty() || !App::DeleteFile(file_name, kFolder)) return false;
  Log::Info(Orange("PROGRESS DELETE: [" + file_name + "]"));
  return true;
}

void NarrativeCanvas::RuntimeProgress_Delete(const std::vector<std::string>& names) {
  // A name that cannot be deleted is logged, and the others are still tried.
  for (const std::string& name : names) {
    if (!RuntimeProgress_Delete(name)) Log::Warning("Error deleting file ${}", name);
  }
}

bool NarrativeCanvas::RuntimeProgress_Save(const std::string& file_name) const {
  Log::Info(Orange("PROGRESS SAVE [" + file_name + "]"));
  if (runtimeSave && App::SaveText(file_name, kFolder, runtimeSave->GetJSON())) return true;
  Log::Error("SAVE EXCEPTION:{} was not written", file_name);
  return false;
}

// Sets a file aside only when it holds text that does not parse. A readable save that is refused,
// for another episode or another build, stays where it is.
AutosaveVerdict NarrativeCanvas::RuntimeProgress_Load(const std::string& file_name) {
  const std::string text = ReadAutosave(file_name);
  const AutosaveVerdict verdict = RuntimeProgress_LoadJSON(file_name, text);
  // The next choice would write over it.
  if (!verdict && !text.empty() && !TryParseRecord<RuntimeSave>(text))
    SetAside(App::GetPersistentPath(file_name, kFolder));
  return verdict;
}

AutosaveVerdict NarrativeCanvas::RuntimeProgress_LoadJSON(const std::string& file_name, const std::string& json) {
  using enum Examination::Finding;
  auto [finding, verdict, record] = Examine(file_name, json, *runtimeSave);
  if (finding == BadFile) {
    verdict.reason = Orange(verdict.reason);
  } else {
    Log::Info(Orange("PROGRESS LOAD [" + file_name + "]"));
  }
  if (!verdict) {
    Log::Write(finding == Outdated ? LogLevel::Warning : LogLevel::Info, verdict.reason);
    return verdict;
  }

  Log::Info(Orange("LOAD TIMESTAMP " + record->timestamp));
  // Set before the restart, so that the restarted episode finds the record.
  runtimePlayback = record;
  RuntimeProgress_Restart();
  return verdict;
}

// Gives the verdict of RuntimeProgress_LoadJSON without its logging or restart.
AutosaveVerdict NarrativeCanvas::RuntimeProgress_CanLoadJSON(const std::string& file_name,
                                                             const std::string& json) const {
  return Examine(file_name, json, *runtimeSave).verdict;
}

}  // namespace tidemates
