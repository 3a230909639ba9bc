#include "engine/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"

namespace tidemates {
namespace {

class Descriptor {
 public:
  Descriptor(const Path& path, int flags, mode_t mode = 0) : fd_(::open(path.c_str(), flags | O_CLOEXEC, mode)) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }

  explicit operator bool() const { return fd_ >= 0; }
  int Get() const { return fd_; }

 private:
  int fd_;
};

WriteHook& Hook() {
  static WriteHook hook;
  return hook;
}

// Whether the test hook lets the step go ahead; a refusal looks like a full disk.
bool Allowed(WriteStep step, const Path& target, std::size_t bytes) {
  if (!Hook() || Hook()(step, target, bytes)) return true;
  errno = ENOSPC;
  return false;
}

Path FolderOf(const Path& path) { return path.has_parent_path() ? path.parent_path() : Path("."); }

bool SyncFolder(const Path& folder) {
  const Descriptor entry(folder, O_RDONLY | O_DIRECTORY);
  return entry && ::fsync(entry.Get()) == 0;
}

bool WriteAndSync(const Path& path, std::string_view content, FileAccess access) {
  const Descriptor file(path, O_WRONLY | O_CREAT | O_TRUNC, access == FileAccess::OwnerOnly ? 0600 : 0644);
  if (!file) return false;
  while (!content.empty()) {
    const ssize_t written = ::write(file.Get(), content.data(), content.size());
    if (written < 0 && errno != EINTR) return false;
    if (written > 0) content.remove_prefix(written);
  }
  return ::fsync(file.Get()) == 0;
}

bool RemoveNow(const Path& path) {
  if (!Allowed(WriteStep::Remove, path, 0) || (::unlink(path.c_str()) != 0 && errno != ENOENT) ||
      !SyncFolder(FolderOf(path))) {
    Log::Error("Could not remove {}: {}", path.string(), std::strerror(errno));
    return false;
  }
  return true;
}

Path NewFileOf(const Path& target) { return Path(target) += FileCommit::kNewMark; }

// A held change: the file's new content, or nothing when it is to be removed.
struct Change {
  std::optional<std::string> content;
  FileAccess access = FileAccess::Everyone;
};

struct Held {
  Path root;
  bool holding = false;
  std::map<Path, Change> changes;
  // Frames to go, after a failed commit, before one that changed nothing new tries again.
  int retry_in = 0;
};

Held& TheHeld() {
  static Held held;
  return held;
}

// What the record names: targets whose new files wait beside them, and targets to remove.
struct Record {
  std::vector<Path> replace;
  std::vector<Path> remove;
};

std::string Relative(const Path& root, const Path& path) {
  const Path relative = path.lexically_relative(root);
  return relative.empty() || *relative.begin() == ".." ? path.string() : relative.string();
}

Path Resolve(const Path& root, std::string_view name) {
  const Path path(name);
  return path.is_absolute() ? path : root / path;
}

Json RecordJson(const Path& root, const Record& record) {
  Json json = {{"replace", Json::array()}, {"remove", Json::array()}};
  for (const Path& path : record.replace) json["replace"].push_back(Relative(root, path));
  for (const Path& path : record.remove) json["remove"].push_back(Relative(root, path));
  return json;
}

std::optional<Record> ReadRecord(const Path& root) {
  const std::optional<Json> json = TryParseJson(ReadFile(root / FileCommit::kRecordName).value_or(""));
  if (!json || !json->is_object()) return std::nullopt;
  Record record;
  const auto read = [&](const char* key, std::vector<Path>& paths) {
    for (const Json& name : Member(*json, key).is_array() ? Member(*json, key) : Json::array()) {
      if (name.is_string()) paths.push_back(Resolve(root, name.get<std::string>()));
    }
  };
  read("replace", record.replace);
  read("remove", record.remove);
  return record;
}

// Renames the record's new files into place and removes what it removes, then the record. Each step may be done
// again, so a launch finishes what a kill interrupted. False leaves the record for the next try.
bool Apply(const Path& root, const Record& record) {
  std::set<Path> folders;
  bool done = true;
  for (const Path& target : record.remove) {
    folders.insert(FolderOf(target));
    if (!Allowed(WriteStep::Remove, target, 0) || (::unlink(target.c_str()) != 0 && errno != ENOENT)) {
      Log::Error("Could not remove {}: {}", target.string(), std::strerror(errno));
      done = false;
    }
  }
  for (const Path& target : record.replace) {
    const Path next = NewFileOf(target);
    if (std::error_code ignored; !std::filesystem::exists(next, ignored)) continue;
    folders.insert(FolderOf(target));
    if (!Allowed(WriteStep::Rename, target, 0) || ::rename(next.c_str(), target.c_str()) != 0) {
      Log::Error("Could not replace {}: {}", target.string(), std::strerror(errno));
      done = false;
    }
  }
  for (const Path& folder : folders) done = SyncFolder(folder) && done;
  if (!done) return false;
  const Path record_file = root / FileCommit::kRecordName;
  if (!Allowed(WriteStep::Remove, record_file, 0)) return false;
  ::unlink(record_file.c_str());
  // A removal that a record brought back after a power cut would take a file written later.
  if (!record.remove.empty() && !SyncFolder(root)) {
    Log::Error("Could not sync the removal of {}: {}", record_file.string(), std::strerror(errno));
  }
  return true;
}

// Writes the changes as one; false when nothing of them reached their targets.
bool Commit(const Path& root, const std::map<Path, Change>& changes) {
  if (changes.size() == 1) {
    const auto& [target, change] = *changes.begin();
    return change.content ? WriteFile(target, *change.content, change.access) : RemoveNow(target);
  }
  Record record;
  const auto undo = [&] {
    for (const Path& target : record.replace) ::unlink(NewFileOf(target).c_str());
  };
  for (const auto& [target, change] : changes) {
    if (!change.content) {
      record.remove.push_back(target);
      continue;
    }
    if (!MakeFolders(FolderOf(target)) || !Allowed(WriteStep::File, target, change.content->size()) ||
        !WriteAndSync(NewFileOf(target), *change.content, change.access)) {
      Log::Error("Could not write {}: {}", target.string(), std::strerror(errno));
      ::unlink(NewFileOf(target).c_str());
      undo();
      return false;
    }
    record.replace.push_back(target);
  }

  const Path record_file = root / FileCommit::kRecordName;
  const Path temporary = Path(record_file) += ".tmp";
  const std::string text = DumpJson(RecordJson(root, record));
  if (!MakeFolders(root) || !Allowed(WriteStep::Record, record_file, text.size()) ||
      !WriteAndSync(temporary, text, FileAccess::OwnerOnly) || ::rename(temporary.c_str(), record_file.c_str()) != 0 ||
      !SyncFolder(root)) {
    Log::Error("Could not commit {} files: {}", changes.size(), std::strerror(errno));
    ::unlink(temporary.c_str());
    ::unlink(record_file.c_str());
    undo();
    return false;
  }
  // From here the commit stands: what is not renamed now, the next try or the next launch renames.
  return Apply(root, record);
}

// Removes new files that no record names: their commit never reached its record.
void RemoveStrays(const Path& root) {
  std::error_code error;
  for (auto entry = std::filesystem::recursive_directory_iterator(root, error);
       !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
    if (entry->path().filename().string().ends_with(FileCommit::kNewMark) && entry->is_regular_file(error)) {
      Log::Warning("Removing {}, left by a commit that did not finish", entry->path().string());
      std::filesystem::remove(entry->path(), error);
    }
  }
}

}  // namespace

void FileCommit::Hold(const Path& root) {
  Held& held = TheHeld();
  held.root = root;
  held.holding = true;
  if (std::error_code ignored; std::filesystem::exists(root / kRecordName, ignored)) {
    if (const std::optional<Record> record = ReadRecord(root)) {
      Log::Info("Finishing a commit of {} files that a stop interrupted",
                record->replace.size() + record->remove.size());
      Apply(root, *record);
    } else {
      ::unlink((root / kRecordName).c_str());
    }
  }
  RemoveStrays(root);
}

bool FileCommit::Write(const Path& path, std::string content, FileAccess access) {
  Held& held = TheHeld();
  if (!held.holding) return WriteFile(path, content, access);
  held.changes[path.lexically_normal()] = {.content = std::move(content), .access = access};
  held.retry_in = 0;
  return true;
}

bool FileCommit::Remove(const Path& path) {
  Held& held = TheHeld();
  if (!held.holding) return RemoveNow(path);
  held.changes[path.lexically_normal()] = {};
  held.retry_in = 0;
  return true;
}

std::optional<std::string> FileCommit::Read(const Path& path) {
  const Held& held = TheHeld();
  if (const auto found = held.changes.find(path.lexically_normal()); found != held.changes.end()) {
    return found->second.content;
  }
  return ReadFile(path);
}

bool FileCommit::Exists(const Path& path) {
  const Held& held = TheHeld();
  if (const auto found = held.changes.find(path.lexically_normal()); found != held.changes.end()) {
    return found->second.content.has_value();
  }
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

bool FileCommit::Flush() {
  Held& held = TheHeld();
  if (held.changes.empty()) return true;
  if (Commit(held.root, held.changes)) {
    held.changes.clear();
    held.retry_in = 0;
    return true;
  }
  held.retry_in = kRetryFrames;
  return false;
}

void FileCommit::EndFrame() {
  if (Held& held = TheHeld(); held.retry_in == 0 || --held.retry_in == 0) Flush();
}

bool FileCommit::Written(const Path& path) { return !TheHeld().changes.contains(path.lexically_normal()); }

bool FileCommit::Holding() { return !TheHeld().changes.empty(); }

void FileCommit::Drop(const Path& path) {
  const Path under = path.lexically_normal();
  std::erase_if(TheHeld().changes, [&](const auto& change) {
    const auto [end, ignored] = std::mismatch(under.begin(), under.end(), change.first.begin(), change.first.end());
    return end == under.end();
  });
}

void SetWriteHook(WriteHook hook) { Hook() = std::move(hook); }

bool MakeFolders(const Path& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return true;
  const Path parent = FolderOf(folder);
  if (parent == folder || !MakeFolders(parent)) return false;
  if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
  return SyncFolder(parent);
}

std::optional<std::string> ReadFile(const Path& path) {
  const Descriptor file(path, O_RDONLY);
  if (!file) return std::nullopt;
  std::string content;
  if (struct stat status{}; ::fstat(file.Get(), &status) == 0 && S_ISREG(status.st_mode))
    content.reserve(status.st_size);
  char block[1 << 16];
  while (true) {
    const ssize_t count = ::read(file.Get(), block, sizeof block);
    if (count == 0) return content;
    if (count < 0 && errno != EINTR) return std::nullopt;
    if (count > 0) content.append(block, count);
  }
}

bool WriteFile(const Path& path, std::string_view content, FileAccess access) {
  const Path folder = FolderOf(path);
  const Path temporary = Path(path) += ".tmp";
  if (!MakeFolders(folder) || !Allowed(WriteStep::File, path, content.size()) ||
      !WriteAndSync(temporary, content, access) || !Allowed(WriteStep::Rename, path, 0) ||
      ::rename(temporary.c_str(), path.c_str()) != 0) {
    Log::Error("Could not write {}: {}", path.string(), std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself survives a power cut only once the folder is synced.
  if (!SyncFolder(folder)) {
    Log::Error("Could not sync the folder of {}: {}", path.string(), std::strerror(errno));
    return false;
  }
  return true;
}

bool TooLargeForSettings(const Path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return !error && size > kMaxSettingsBytes;
}

std::optional<Path> SetAside(const Path& path) {
  std::error_code error;
  Path aside = Path(path) += kSetAsideMark;
  for (int number = 2; std::filesystem::exists(aside, error); ++number) {
    aside = Path(path) += fmt::format("{}{}", kSetAsideMark, number);
  }
  std::filesystem::rename(path, aside, error);
  if (error) {
    Log::Error("Could not set {} aside: {}", path.string(), error.message());
    return std::nullopt;
  }
  if (!SyncFolder(FolderOf(path)))
    Log::Error("Could not sync the folder of {}: {}", path.string(), std::strerror(errno));
  Log::Warning("{} cannot be read and was kept as {}", path.string(), aside.filename().string());
  return aside;
}

std::optional<Path> PathUnder(const Path& root, std::string_view name) {
  if (name.starts_with('/') || name.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) {
    return std::nullopt;
  }
  for (const std::string& part : Split(name, '/')) {
    if (part == "..") return std::nullopt;
  }
  return root / name;
}

Path ProgramFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

}  // namespace tidemates
