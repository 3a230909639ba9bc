// The folder that holds everything one installation of the game writes, and the lock that keeps a second game out.
#pragma once

#include <filesystem>

namespace tidemates {

struct DataFolder {
  // $XDG_DATA_HOME/tidemates, or its usual place under the home folder.
  static DataFolder Default();

  // The persistent data folder: saved games and whatever else must last.
  std::filesystem::path Files() const { return root / "files"; }
  // What can be downloaded again.
  std::filesystem::path Cache() const { return root / "cache"; }
  std::filesystem::path Preferences() const { return root / "prefs.json"; }
  std::filesystem::path Backend() const { return root / "backend"; }
  // What the backend's client and the stand-ins keep.
  std::filesystem::path Services() const { return root / "services"; }
  std::filesystem::path Journal() const { return root / "journal.jsonl"; }

  std::filesystem::path root;
};

// Creates the folder and holds it for this process. The system lets go of it however the process ends.
class DataFolderLock {
 public:
  // Throws when the folder cannot be made or another game holds it.
  explicit DataFolderLock(const DataFolder& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  int descriptor_;
};

}  // namespace tidemates
