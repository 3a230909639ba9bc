// The wipe of every trace that a player leaves on the device.
#include "core/app/app.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "engine/base/files.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "engine/platform/platform.h"
#include "integrations/social/facebook_manager.h"
#include "online/backend/firebase_manager.h"

namespace tidemates::Core::Util {
namespace {

constexpr const char* kPlayerFiles[] = {"dailyPrizes", "savegame",    "vars",        "inbox",
                                        "pending",     "backup_vars", "earlygrants", "deletion"};

void Attempt(const Action& step) {
  try {
    step();
  } catch (const std::exception& error) {
    Log::Error(error.what());
  }
}

// Each file under `folder`, or that holds `mark` in its name when one is given.
std::vector<Path> FilesUnder(const Path& folder, std::string_view mark = {}) {
  std::vector<Path> found;
  Attempt([&] {
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
      if (entry->is_regular_file(error) && Contains(entry->path().filename().string(), mark)) {
        found.push_back(entry->path());
      }
    }
  });
  return found;
}

}  // namespace

void DeleteLocalData(const Action& before_commit) {
  Log::Info("--- DeleteLocalData: starting sign out from social networks");
  Attempt([] { App::Facebook()->LogOutDeveloper(); });
  // The session file goes with the frame's commit too.
  Attempt([] { FirebaseManager::SignOutDeveloper(); });
  Attempt([] { App::Game()->DeleteAutosaves(); });

  Log::Info("--- DeleteLocalData: starting local data files deletion");
  const Path files = App::PersistentDataPath();
  for (const std::string name : kPlayerFiles) {
    for (const Path& file : {files / "Data" / (name + ".json"), files / "Data" / (name + ".dat")}) {
      if (FileCommit::Exists(file)) FileCommit::Remove(file);
    }
  }
  std::vector<Path> folders = {files / "Events" / "raffle"};
  std::vector<Path> removed = FilesUnder(Platform::Current().Folders().root, kSetAsideMark);

  Log::Info("--- DeleteLocalData: starting ParcelInfo and ParcelCache deletion");
  folders.push_back(files / "ParcelInfo");
  folders.push_back(App::TemporaryCachePath() / "ParcelCache");
  for (const Path& folder : folders) std::ranges::move(FilesUnder(folder), std::back_inserter(removed));
  for (const Path& file : removed) FileCommit::Remove(file);

  Log::Info("--- DeleteLocalData: starting PlayerPrefs deletion");
  Prefs::DeleteAll();
  if (before_commit) Attempt(before_commit);
  if (!Prefs::Flush()) return;
  // The commit records would still hold what the commits before the wipe named and reported, such as the account.
  FileCommit::FlushAndForget();
  // Only empty folders are left of them.
  for (const Path& folder : folders) Attempt([&] { std::filesystem::remove_all(folder); });
}

}  // namespace tidemates::Core::Util
