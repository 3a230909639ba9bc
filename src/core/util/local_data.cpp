// The wipe of every trace that a player leaves on the device.
#include "core/app/app.h"
#include "core/state/game.h"
#include "core/util/util.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "engine/platform/platform.h"
#include "integrations/social/facebook_manager.h"
#include "online/backend/firebase_manager.h"

namespace tidemates::Core::Util {
namespace {

constexpr const char* kPlayerFiles[] = {"dailyPrizes", "savegame",    "vars",       "inbox",
                                        "pending",     "backup_vars", "earlygrants"};

void Attempt(const Action& step) {
  try {
    step();
  } catch (const std::exception& error) {
    Log::Error(error.what());
  }
}

// Removes a folder or a file that is no player's state, with what the frame's commit holds for it.
void Remove(const Path& path) {
  FileCommit::Drop(path);
  Attempt([&] { std::filesystem::remove_all(path); });
}

void RemoveFilesSetAside(const Path& root) {
  std::vector<Path> found;
  Attempt([&] {
    using std::filesystem::directory_options;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(root, directory_options::skip_permission_denied)) {
      if (Contains(entry.path().filename().string(), kSetAsideMark)) found.push_back(entry.path());
    }
  });
  for (const Path& path : found) Remove(path);
}

}  // namespace

void DeleteLocalData() {
  Log::Info("--- DeleteLocalData: starting sign out from social networks");
  Attempt([] { App::Facebook()->LogOutDeveloper(); });
  Attempt([] { FirebaseManager::SignOutDeveloper(); });
  Attempt([] { App::Game()->DeleteAutosaves(); });

  Log::Info("--- DeleteLocalData: starting local data files deletion");
  const Path files = App::PersistentDataPath();
  // The player's files go in one commit with the preferences, below.
  for (const std::string name : kPlayerFiles) {
    for (const Path& file : {files / "Data" / (name + ".json"), files / "Data" / (name + ".dat")}) {
      if (FileCommit::Exists(file)) FileCommit::Remove(file);
    }
  }
  Remove(files / "Events" / "raffle");
  RemoveFilesSetAside(Platform::Current().Folders().root);

  Log::Info("--- DeleteLocalData: starting ParcelInfo and ParcelCache deletion");
  Remove(files / "ParcelInfo");
  Remove(App::TemporaryCachePath() / "ParcelCache");

  Log::Info("--- DeleteLocalData: starting PlayerPrefs deletion");
  Prefs::DeleteAll();
  Prefs::Flush();
}

}  // namespace tidemates::Core::Util
