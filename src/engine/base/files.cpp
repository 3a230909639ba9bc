#include "engine/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/base/digest.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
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

// Makes `folder` and what it needs, syncing each new one into its parent, so that a file renamed into it lasts.
bool MakeFolders(const Path& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return true;
  const Path parent = FolderOf(folder);
  if (parent == folder || !MakeFolders(parent)) return false;
  if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
  return SyncFolder(parent);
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

// A held change: the file's new content, or nothing when it is to be removed.
struct Change {
  std::optional<std::string> content;
  FileAccess access = FileAccess::Everyone;
};

// What the record names for the commit `id`: targets whose new files wait beside them, and targets to remove.
struct Record {
  std::string id;
  std::vector<Path> replace;
  std::vector<Path> remove;
};

struct Held {
  Path root;
  bool holding = false;
  std::map<Path, Change> changes;
  // A commit whose record is on disk but whose renames did not all happen. It stands: reads see it, and the next commit
  // finishes it before it begins.
  std::optional<Record> standing;
  // Frames to go, after a failed commit, before one that changed nothing new tries again.
  int retry_in = 0;
  std::string launch;
  std::uint64_t commits = 0;
  // The record was emptied after a commit that removed files, and that may not be on disk yet.
  bool removals_unsynced = false;
  // The last commit tried could not be made, and nothing has been committed since.
  bool failing = false;
  // What waits for the frame's commit to be on disk, oldest first, and what goes after it.
  std::vector<std::function<void()>> after_commit;
  std::vector<std::function<void()>> after_commit_last;
};

Held& TheHeld() {
  static Held held;
  return held;
}

// Each commit names its new files apart. A record that a power cut brings back after its renames were done names new
// files that no longer exist, never those of a later commit that had not reached its record.
std::string NextCommitId(Held& held) {
  if (held.launch.empty()) held.launch = ToHex(Random::SecureBytes(4));
  return fmt::format("{}{}", held.launch, ++held.commits);
}

// Where a commit writes the new file of `target`: in `root`, beside the record, under a name that tells its target, so
// that one sync of `root` before the record keeps the names of all its new files.
Path NewFileOf(const Path& root, const Path& target, std::string_view id) {
  std::string name = ReplaceAll(target.lexically_relative(root).string(), "%", "%25");
  name = ReplaceAll(name, "/", "%2F");
  return root / fmt::format("{}.{}{}", name, id, FileCommit::kNewMark);
}

// Where a record written before new files were kept in `root` left the new file: beside its target.
Path NewFileBeside(const Path& target, std::string_view id) {
  Path next(target);
  if (!id.empty()) next += fmt::format(".{}", id);
  return next += FileCommit::kNewMark;
}

// The new file of `target` that `record` names, where it waits; nothing once it has been renamed into place.
std::optional<Path> WaitingFile(const Path& root, const Record& record, const Path& target) {
  std::error_code ignored;
  for (const Path& next : {NewFileOf(root, target, record.id), NewFileBeside(target, record.id)}) {
    if (std::filesystem::exists(next, ignored)) return next;
  }
  return std::nullopt;
}

// Whether `path` lies below `root`, so that a record can name it.
bool Under(const Path& root, const Path& path) {
  const Path relative = path.lexically_normal().lexically_relative(root.lexically_normal());
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

Json RecordJson(const Path& root, const Record& record) {
  Json json = {{"commit", record.id}, {"replace", Json::array()}, {"remove", Json::array()}};
  for (const Path& path : record.replace) json["replace"].push_back(path.lexically_relative(root).string());
  for (const Path& path : record.remove) json["remove"].push_back(path.lexically_relative(root).string());
  return json;
}

// The record, or nothing when there is none or a stop tore it as it was written, which is no commit. A name that
// would leave `root` is damage and is left out.
std::optional<Record> ReadRecord(const Path& root) {
  const std::optional<Json> json = TryParseJson(ReadFile(root / FileCommit::kRecordName).value_or(""));
  if (!json || !json->is_object() || !Member(*json, "replace").is_array()) return std::nullopt;
  // Records written before commits had names of their own name new files by their target alone.
  Record record{.id = AsText(Member(*json, "commit")).value_or("")};
  const auto read = [&](const char* key, std::vector<Path>& paths) {
    for (const Json& name : Member(*json, key).is_array() ? Member(*json, key) : Json::array()) {
      const std::string text = name.is_string() ? name.get<std::string>() : std::string();
      const std::optional<Path> path = text.empty() ? std::nullopt : PathUnder(root, text);
      if (path && Under(root, *path)) {
        paths.push_back(path->lexically_normal());
      } else {
        Log::Error("The commit record names {}, which is not a file of {}", DumpJson(name), root.string());
      }
    }
  };
  read("replace", record.replace);
  read("remove", record.remove);
  return record;
}

// The record stays in its place: a commit writes it over an empty one and empties it once done, so that neither
// needs the folder synced, except when it is made.
bool WriteRecord(const Path& root, const Record& record) {
  const Path file = root / FileCommit::kRecordName;
  const std::string text = DumpJson(RecordJson(root, record));
  std::error_code ignored;
  const bool made = !std::filesystem::exists(file, ignored);
  return MakeFolders(root) && Allowed(WriteStep::Record, file, text.size()) &&
         WriteAndSync(file, text, FileAccess::OwnerOnly) && (!made || SyncFolder(root));
}

bool ClearRecord(const Path& root) {
  const Path file = root / FileCommit::kRecordName;
  if (!Allowed(WriteStep::Remove, file, 0)) return false;
  const Descriptor record(file, O_WRONLY);
  if (!record) return errno == ENOENT;
  return ::ftruncate(record.Get(), 0) == 0;
}

// A removal that a power cut brought back with its record would take the file that a later write made. The next
// commit's record is synced over it anyway; a write of one file, which has no record, syncs the emptied one first.
bool SyncRemovals(Held& held) {
  if (!held.removals_unsynced) return true;
  const Descriptor record(held.root / FileCommit::kRecordName, O_WRONLY);
  if ((!record && errno != ENOENT) || (record && ::fsync(record.Get()) != 0)) return false;
  held.removals_unsynced = false;
  return true;
}

// Renames the record's new files into place and removes what it removes, then empties the record. Each step may be
// done again, so a launch finishes what a kill interrupted. False leaves the record for the next try.
bool Apply(Held& held, const Record& record) {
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
    // The names of the new files were synced before the record: one that is missing has been renamed already.
    const std::optional<Path> next = WaitingFile(held.root, record, target);
    if (!next) continue;
    folders.insert(FolderOf(target));
    if (!Allowed(WriteStep::Rename, target, 0) || ::rename(next->c_str(), target.c_str()) != 0) {
      Log::Error("Could not replace {}: {}", target.string(), std::strerror(errno));
      done = false;
    }
  }
  for (const Path& folder : folders) done = SyncFolder(folder) && done;
  if (done && ClearRecord(held.root)) {
    held.removals_unsynced |= !record.remove.empty();
    return true;
  }
  Log::Error("A commit of {} files waits for its renames: {}", record.replace.size() + record.remove.size(),
             std::strerror(errno));
  return false;
}

// Runs what waited for the commit that has just become lasting. What they write is held for the next commit.
void Tell(Held& held) {
  std::vector<std::function<void()>> waiting = std::exchange(held.after_commit, {});
  std::ranges::move(std::exchange(held.after_commit_last, {}), std::back_inserter(waiting));
  for (std::function<void()>& then : waiting) {
    try {
      then();
    } catch (const std::exception& error) {
      Log::Error("After a commit: {}", error.what());
    }
  }
}

// Writes `changes` as one, once a commit that stands is finished, and tells what waited for them as soon as they are
// sure to outlast a kill: before the renames, so that a kill there leaves neither the commit without its reports nor
// reports of a commit that is lost. False when they are not all in place.
bool Commit(Held& held, const std::map<Path, Change>& changes) {
  if (held.standing) {
    if (!Apply(held, *held.standing)) return false;
    held.standing.reset();
  }
  if (changes.size() == 1) {
    const auto& [target, change] = *changes.begin();
    if (!SyncRemovals(held) ||
        !(change.content ? WriteFile(target, *change.content, change.access) : RemoveNow(target)))
      return false;
  }
  if (changes.size() <= 1) {
    Tell(held);
    return true;
  }
  Record record{.id = NextCommitId(held)};
  const auto undo = [&] {
    for (const Path& target : record.replace) ::unlink(NewFileOf(held.root, target, record.id).c_str());
  };
  for (const auto& [target, change] : changes) {
    if (!change.content) {
      record.remove.push_back(target);
      continue;
    }
    const Path next = NewFileOf(held.root, target, record.id);
    if (!MakeFolders(FolderOf(target)) || !Allowed(WriteStep::File, target, change.content->size()) ||
        !WriteAndSync(next, *change.content, change.access)) {
      Log::Error("Could not write {}: {}", target.string(), std::strerror(errno));
      ::unlink(next.c_str());
      undo();
      return false;
    }
    record.replace.push_back(target);
  }

  // The names of the new files last before the record that names them: a power cut never leaves a record whose new
  // file was lost, which would read as renamed already.
  if (!SyncFolder(held.root) || !WriteRecord(held.root, record)) {
    Log::Error("Could not commit {} files: {}", changes.size(), std::strerror(errno));
    ClearRecord(held.root);
    undo();
    return false;
  }
  held.removals_unsynced = false;
  // From here the commit stands: what is not renamed now, the next commit or the next launch renames. Until then it is
  // not counted as written, and its changes stay held. Reads see it while what waited for it is told.
  held.standing = record;
  Tell(held);
  if (!Apply(held, record)) return false;
  held.standing.reset();
  return true;
}

// Where the standing commit keeps `path`: its new file while it waits, else the target; nothing when it removes it.
// Null when the commit does not name `path`.
std::optional<std::optional<Path>> StandingCopy(const Path& path) {
  const std::optional<Record>& standing = TheHeld().standing;
  if (!standing) return std::nullopt;
  if (std::ranges::find(standing->remove, path) != standing->remove.end()) return std::optional<Path>();
  if (std::ranges::find(standing->replace, path) == standing->replace.end()) return std::nullopt;
  return std::optional<Path>(WaitingFile(TheHeld().root, *standing, path).value_or(path));
}

// Removes new files that the standing record does not name: their commit never reached its record.
void RemoveStrays(const Path& root, const std::optional<Record>& standing) {
  std::set<Path> named;
  if (standing) {
    for (const Path& target : standing->replace) {
      if (const std::optional<Path> next = WaitingFile(root, *standing, target)) named.insert(next->lexically_normal());
    }
  }
  std::error_code error;
  for (auto entry = std::filesystem::recursive_directory_iterator(root, error);
       !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
    if (entry->path().filename().string().ends_with(FileCommit::kNewMark) && entry->is_regular_file(error) &&
        !named.contains(entry->path().lexically_normal())) {
      Log::Warning("Removing {}, left by a commit that did not finish", entry->path().string());
      std::filesystem::remove(entry->path(), error);
    }
  }
}

}  // namespace

void FileCommit::Hold(const Path& root) {
  Held& held = TheHeld();
  held.root = root.lexically_normal();
  held.holding = true;
  held.standing.reset();
  if (std::optional<Record> record = ReadRecord(held.root)) {
    Log::Info("Finishing a commit of {} files that a stop interrupted", record->replace.size() + record->remove.size());
    // One that cannot be finished now stands until it can: its new files stay, and reads see them.
    if (!Apply(held, *record)) held.standing = std::move(record);
  } else if (std::error_code ignored; std::filesystem::file_size(held.root / kRecordName, ignored) > 0 && !ignored) {
    Log::Warning("A commit record that a stop tore is dropped, with its new files");
    ClearRecord(held.root);
  }
  RemoveStrays(held.root, held.standing);
}

bool FileCommit::Write(const Path& path, std::string content, FileAccess access) {
  Held& held = TheHeld();
  if (!held.holding || !Under(held.root, path)) return WriteFile(path, content, access);
  held.changes[path.lexically_normal()] = {.content = std::move(content), .access = access};
  held.retry_in = 0;
  return true;
}

bool FileCommit::Remove(const Path& path) {
  Held& held = TheHeld();
  if (!held.holding || !Under(held.root, path)) return RemoveNow(path);
  held.changes[path.lexically_normal()] = {};
  held.retry_in = 0;
  return true;
}

std::optional<std::string> FileCommit::Read(const Path& path) {
  const Held& held = TheHeld();
  const Path key = path.lexically_normal();
  if (const auto found = held.changes.find(key); found != held.changes.end()) return found->second.content;
  if (const auto standing = StandingCopy(key)) return *standing ? ReadFile(**standing) : std::nullopt;
  return ReadFile(path);
}

bool FileCommit::Exists(const Path& path) {
  const Held& held = TheHeld();
  const Path key = path.lexically_normal();
  if (const auto found = held.changes.find(key); found != held.changes.end()) return found->second.content.has_value();
  const std::optional<std::optional<Path>> standing = StandingCopy(key);
  std::error_code ignored;
  return standing ? *standing && std::filesystem::is_regular_file(**standing, ignored)
                  : std::filesystem::is_regular_file(path, ignored);
}

// What waits is told as soon as the commit lasts, also in the middle of a frame: the caller has given by then all
// that it tells of.
bool FileCommit::Flush() {
  Held& held = TheHeld();
  if (held.changes.empty() && !held.standing) {
    held.failing = false;
    Tell(held);
    return true;
  }
  // What is written meanwhile, by what the commit tells, is held for the next one.
  std::map<Path, Change> changes = std::exchange(held.changes, {});
  if (Commit(held, changes)) {
    held.retry_in = 0;
    held.failing = false;
    return true;
  }
  // Changes given since are newer.
  for (auto& [target, change] : changes) held.changes.try_emplace(target, std::move(change));
  held.retry_in = kRetryFrames;
  held.failing = true;
  return false;
}

bool FileCommit::Failing() { return TheHeld().failing; }

void FileCommit::EndFrame() {
  if (Held& held = TheHeld(); held.retry_in == 0 || --held.retry_in == 0 || (held.changes.empty() && !held.standing)) {
    Flush();
  }
}

void FileCommit::AfterCommit(std::function<void()> then, bool last) {
  Held& held = TheHeld();
  if (!held.holding) return then();
  std::vector<std::function<void()>>& waiting = last ? held.after_commit_last : held.after_commit;
  if (waiting.size() >= kMaxAfterCommit) {
    Log::Warning("{} reports wait for a commit that does not come; the oldest is dropped", waiting.size());
    waiting.erase(waiting.begin());
  }
  waiting.push_back(std::move(then));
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

bool CreateFolders(const Path& folder) { return MakeFolders(folder); }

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
