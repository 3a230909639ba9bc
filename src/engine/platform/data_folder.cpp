/*
 * Chooses the folder for the game's files and claims it for one process. Default only reads the
 * environment; DataFolderLock creates the folders, then holds an exclusive lock on the root until
 * its descriptor closes.
 */
#include "engine/platform/data_folder.h"

#include "engine/base/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace tidemates {

DataFolder DataFolder::Default() {
  // The XDG rules ask that a relative path be ignored.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
    return {std::filesystem::path(data) / "tidemates"};
  }
  const char* home = std::getenv("HOME");
  if (!home || home[0] == '\0') throw std::runtime_error("There is no home folder: name a data folder with --data");
  return {std::filesystem::path(home) / ".local/share/tidemates"};
}

DataFolderLock::DataFolderLock(const DataFolder& folder) {
  // The player's files outlast a power cut only in folders that were synced into their parents.
  if (!MakeFolders(folder.Files())) {
    throw std::system_error(errno, std::generic_category(), "Cannot create " + folder.Files().string());
  }
  std::filesystem::create_directories(folder.Cache());

  // The lock belongs to the open folder, so O_CLOEXEC matters: a program started from here would
  // otherwise inherit the descriptor and could keep the lock after the game ends.
  descriptor_ = open(folder.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor_ < 0) throw std::system_error(errno, std::generic_category(), "Cannot open " + folder.root.string());
  if (flock(descriptor_, LOCK_EX | LOCK_NB) == 0) return;

  // Saved first, because close may change errno. The destructor does not run when a constructor
  // throws, hence the close here.
  const int error = errno;
  close(descriptor_);
  if (error == EWOULDBLOCK) throw std::runtime_error("Tidemates is already running on " + folder.root.string());
  throw std::system_error(error, std::generic_category(), "Cannot lock " + folder.root.string());
}

DataFolderLock::~DataFolderLock() { close(descriptor_); }

}  // namespace tidemates
