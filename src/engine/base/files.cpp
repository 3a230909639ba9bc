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
#include "engine/base/outbox.h"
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

// What follows the write of a whole file: a sync of its data, the start of its writeback, or nothing.
enum class Then { Sync, StartWriteback, Nothing };

// Writes `content` as the whole of `path`, made anew.
bool WriteWhole(const Path& path, std::string_view content, FileAccess access, Then then) {
  const Descriptor file(path, O_WRONLY | O_CREAT | O_TRUNC, access == FileAccess::OwnerOnly ? 0600 : 0644);
  if (!file || (access == FileAccess::OwnerOnly && ::fchmod(file.Get(), 0600) != 0)) return false;
  while (!content.empty()) {
    const ssize_t written = ::write(file.Get(), content.data(), content.size());
    if (written < 0 && errno != EINTR) return false;
    if (written > 0) content.remove_prefix(written);
  }
  if (then == Then::Sync) return ::fdatasync(file.Get()) == 0;
  // A hint, which asks nothing of the disk's cache: the sync that follows does what it leaves.
  if (then == Then::StartWriteback) ::sync_file_range(file.Get(), 0, 0, SYNC_FILE_RANGE_WRITE);
  return true;
}

bool WriteAndSync(const Path& path, std::string_view content, FileAccess access) {
  return WriteWhole(path, content, access, Then::Sync);
}

// New files synced together, and the folders that are to keep their names or renames: each is written, and its
// writeback started, before the first waits for the disk, so one journal commit serves them all and the syncs after
// the first find little left to do.
class SyncBatch {
 public:
  bool Write(const Path& path, std::string_view content, FileAccess access) {
    if (!WriteWhole(path, content, access, Then::StartWriteback)) return false;
    files_.push_back(path);
    return true;
  }
  void AddFolder(const Path& folder) { folders_.insert(folder); }
  // Syncs the data of each file, then each folder.
  bool Sync() {
    for (const Path& path : files_) {
      const Descriptor file(path, O_RDONLY);
      if (!file || ::fdatasync(file.Get()) != 0) return false;
    }
    for (const Path& folder : folders_) {
      // A folder that is not there holds no name to keep: that of a file written and removed before it was made.
      if (!SyncFolder(folder) && errno != ENOENT) return false;
    }
    files_.clear();
    folders_.clear();
    return true;
  }

 private:
  std::vector<Path> files_;
  std::set<Path> folders_;
};

// Removes a new file that will not be renamed into place, and is false, keeping `errno`.
bool Discard(const Path& next) {
  const int error = errno;
  ::unlink(next.c_str());
  errno = error;
  return false;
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

// What the record holds for the commit `id`: the files whose new files wait beside them, the files to remove, and the
// outbox. A record of an older version may hold the new contents of its files instead, or name new files that wait in
// its folder.
struct Record {
  std::string id;
  std::map<Path, Change> files;
  std::vector<Path> replace;
  Json outbox = Json::array();
};

struct Held {
  Path root;
  bool holding = false;
  std::map<Path, Change> changes;
  // A commit whose record is on disk but whose files are not all in place. It stands: reads see it, and the next
  // commit finishes it before it begins.
  std::optional<Record> standing;
  // The standing commit's record was renamed over the last, but its folder could not be synced: it may not last a
  // power cut yet, so its files wait and its reports stay sealed.
  bool record_unsynced = false;
  // Frames to go, after a failed commit, before one that changed nothing new tries again.
  int retry_in = 0;
  std::string launch;
  std::uint64_t commits = 0;
  // The last commit tried could not be made, and nothing has been committed since.
  bool failing = false;
};

Held& TheHeld() {
  static Held held;
  return held;
}

std::string NextCommitId(Held& held) {
  if (held.launch.empty()) held.launch = ToHex(Random::SecureBytes(4));
  return fmt::format("{}{}", held.launch, ++held.commits);
}

// Where a record written before new files were kept in `root` left the new file of `target`: in `root`, under a name
// that tells its target, or beside it.
Path NewFileOf(const Path& root, const Path& target, std::string_view id) {
  std::string name = ReplaceAll(target.lexically_relative(root).string(), "%", "%25");
  name = ReplaceAll(name, "/", "%2F");
  return root / fmt::format("{}.{}{}", name, id, FileCommit::kNewMark);
}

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

// A check of the contents that follow the record's first line, which a torn record fails: FNV-1a, 64 bits.
std::string CheckOf(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3;
  return fmt::format("{:016x}", hash);
}

// The record's first line is JSON: its id, the files whose new files wait beside them, the files to remove and the
// outbox, with the check of what follows that line (nothing, in the records written now).
std::string RecordText(const Path& root, const Record& record) {
  Json head = {{"commit", record.id}, {"replace", Json::array()}, {"remove", Json::array()}, {"outbox", record.outbox}};
  for (const Path& path : record.replace) head["replace"].push_back(path.lexically_relative(root).string());
  for (const auto& [path, change] : record.files) {
    if (!change.content) head["remove"].push_back(path.lexically_relative(root).string());
  }
  head["check"] = CheckOf("");
  return DumpJson(head) + '\n';
}

// What stays in the record once its files are in place: the reports that their services have not taken yet.
std::string RestOfRecord() {
  const Json kept = Outbox::Kept();
  return kept.empty() ? std::string() : DumpJson(Json{{"outbox", kept}});
}

// The record, or nothing when there is none or a stop tore it as it was written, which is no commit. A name that
// would leave `root` is damage and is left out.
std::optional<Record> ReadRecord(const Path& root) {
  const std::string text = ReadFile(root / FileCommit::kRecordName).value_or("");
  const std::size_t end = std::min(text.find('\n'), text.size());
  const std::optional<Json> json = TryParseJson(std::string_view(text).substr(0, end));
  if (!json || !json->is_object()) return std::nullopt;
  const std::string_view contents = std::string_view(text).substr(std::min(end + 1, text.size()));
  if (Member(*json, "check").is_string() && Member(*json, "check") != CheckOf(contents)) return std::nullopt;
  // Records written before commits had names of their own name new files by their target alone.
  Record record{.id = AsText(Member(*json, "commit")).value_or(""), .outbox = Member(*json, "outbox")};
  const auto path_of = [&](const Json& name) -> std::optional<Path> {
    const std::string text = name.is_string() ? name.get<std::string>() : std::string();
    const std::optional<Path> path = text.empty() ? std::nullopt : PathUnder(root, text);
    if (path && Under(root, *path)) return path->lexically_normal();
    Log::Error("The commit record names {}, which is not a file of {}", DumpJson(name), root.string());
    return std::nullopt;
  };
  const auto list = [&](const char* key) { return Member(*json, key).is_array() ? Member(*json, key) : Json::array(); };
  for (const Json& name : list("replace")) {
    if (const std::optional<Path> path = path_of(name)) record.replace.push_back(*path);
  }
  for (const Json& name : list("remove")) {
    if (const std::optional<Path> path = path_of(name)) record.files[*path] = {};
  }
  std::size_t at = 0;
  for (const Json& file : list("files")) {
    const std::size_t bytes = static_cast<std::size_t>(AsInteger(Member(file, "bytes")).value_or(-1));
    if (bytes > contents.size() - at) return std::nullopt;
    const std::optional<Path> path = path_of(Member(file, "path"));
    if (path) {
      record.files[*path] = {.content = std::string(contents.substr(at, bytes)),
                             .access = Member(file, "own") == true ? FileAccess::OwnerOnly : FileAccess::Everyone};
    }
    at += bytes;
  }
  return record;
}

// Once the record's files are on disk, leaves in its place the reports still to be taken, or nothing, renamed over it
// unsynced: a power cut may bring back the whole record instead, whose files are then put in place again as they
// are, and whose reports their services drop as second copies.
bool ClearRecord(const Path& root) {
  const Path file = root / FileCommit::kRecordName;
  if (!Allowed(WriteStep::Remove, file, 0)) return false;
  const std::string rest = RestOfRecord();
  if (rest.empty()) return ::unlink(file.c_str()) == 0 || errno == ENOENT;
  const Path next = NewFileBeside(file, "");
  if (WriteWhole(next, rest, FileAccess::OwnerOnly, Then::Nothing) && ::rename(next.c_str(), file.c_str()) == 0) {
    return true;
  }
  return Discard(next);
}

// Puts the record's files in place and removes what it removes, syncs the folders of them all, then leaves the rest of
// the record. Each step may be done again, so a launch finishes what a kill interrupted. False leaves the record for
// the next try.
bool Apply(Held& held, const Record& record) {
  bool done = true;
  // What an older record holds itself is written beside its target first, and synced, as a commit does before its
  // record: the renames then find its data on disk.
  SyncBatch written;
  std::vector<std::pair<Path, Path>> renames;
  for (const auto& [target, change] : record.files) {
    if (!change.content) continue;
    const Path next = NewFileBeside(target, record.id);
    if (!Allowed(WriteStep::File, target, change.content->size()) || !MakeFolders(FolderOf(target)) ||
        !written.Write(next, *change.content, change.access)) {
      Log::Error("Could not write {}: {}", target.string(), std::strerror(errno));
      Discard(next);
      done = false;
      continue;
    }
    renames.emplace_back(next, target);
  }
  if (!renames.empty() && !written.Sync()) {
    Log::Error("Could not sync the files of a commit: {}", std::strerror(errno));
    return false;
  }
  for (const Path& target : record.replace) {
    // The names of the new files were synced before the record: one that is missing has been renamed already.
    if (std::optional<Path> next = WaitingFile(held.root, record, target))
      renames.emplace_back(*std::move(next), target);
  }
  SyncBatch folders;
  for (const auto& [next, target] : renames) {
    if (!Allowed(WriteStep::Rename, target, 0) || ::rename(next.c_str(), target.c_str()) != 0) {
      Log::Error("Could not replace {}: {}", target.string(), std::strerror(errno));
      done = false;
    }
  }
  for (const auto& [target, change] : record.files) {
    folders.AddFolder(FolderOf(target));
    if (change.content) continue;
    if (!Allowed(WriteStep::Remove, target, 0) || (::unlink(target.c_str()) != 0 && errno != ENOENT)) {
      Log::Error("Could not remove {}: {}", target.string(), std::strerror(errno));
      done = false;
    }
  }
  // Renames that an earlier process made are synced too: a kill may have come before their folders were.
  for (const Path& target : record.replace) folders.AddFolder(FolderOf(target));
  // The record is cut only once what it put in place lasts a power cut.
  if (done && folders.Sync() && ClearRecord(held.root)) return true;
  Log::Error("A commit of {} files waits to be put in place: {}", record.files.size() + record.replace.size(),
             std::strerror(errno));
  return false;
}

// Writes `changes` and the outbox as one, once a commit that stands is finished. Each new file is written beside its
// target, then the record beside its place; they are synced in one batch with the folders of the new files, and the
// record renamed over the last and its folder synced: that is the commit point. The reports are handed to their
// services as soon as it lasts: before the files are in place, so that a kill there leaves neither the commit without
// its reports nor reports of a commit that is lost. False when the files are not all in place.
bool Commit(Held& held, const std::map<Path, Change>& changes) {
  if (held.standing) {
    if (held.record_unsynced) {
      // Its files go into place only once its record lasts, or a power cut could keep some of them without it.
      if (!SyncFolder(held.root)) {
        Log::Error("Could not sync the record of a commit: {}", std::strerror(errno));
        return false;
      }
      held.record_unsynced = false;
      Outbox::Committed();
    }
    if (!Apply(held, *held.standing)) return false;
    held.standing.reset();
  }
  if (changes.empty() && !Outbox::Changed()) return true;
  Record record{.id = NextCommitId(held)};
  const auto undo = [&] {
    const int error = errno;
    for (const Path& target : record.replace) ::unlink(NewFileBeside(target, record.id).c_str());
    errno = error;
  };
  SyncBatch batch;
  for (const auto& [target, change] : changes) {
    if (!change.content) {
      record.files[target] = {};
      continue;
    }
    const Path next = NewFileBeside(target, record.id);
    if (!Allowed(WriteStep::File, target, change.content->size()) || !MakeFolders(FolderOf(target)) ||
        !batch.Write(next, *change.content, change.access)) {
      Log::Error("Could not write {}: {}", target.string(), std::strerror(errno));
      Discard(next);
      undo();
      return false;
    }
    record.replace.push_back(target);
    batch.AddFolder(FolderOf(target));
  }
  record.outbox = Outbox::ForRecord();
  const Path file = held.root / FileCommit::kRecordName;
  const Path next = NewFileBeside(file, "");
  const std::string text = RecordText(held.root, record);
  const bool synced = MakeFolders(held.root) && Allowed(WriteStep::Record, file, text.size()) &&
                      batch.Write(next, text, FileAccess::OwnerOnly) && batch.Sync();
  if (!synced || ::rename(next.c_str(), file.c_str()) != 0) {
    // The last record stands as it was, with what it kept of the outbox.
    Log::Error("Could not write the record of a commit of {} files: {}", changes.size(), std::strerror(errno));
    Discard(next);
    undo();
    return false;
  }
  // From here the commit stands: what is not in place now, the next commit or the next launch puts there. Until then
  // it is not counted as written, and its changes stay held. Reads see it while the reports are handed over.
  held.standing = std::move(record);
  if (!SyncFolder(held.root)) {
    // The record may last a power cut or not: its files stay, and its reports wait until the next commit syncs it.
    Log::Error("Could not sync the record of a commit: {}", std::strerror(errno));
    held.record_unsynced = true;
    return false;
  }
  Outbox::Committed();
  if (!Apply(held, *held.standing)) return false;
  held.standing.reset();
  return true;
}

// What the standing commit holds for `path`: its content, or nothing when it removes it. Null when the commit does not
// name `path`.
std::optional<std::optional<std::string>> StandingContent(const Path& path) {
  const std::optional<Record>& standing = TheHeld().standing;
  if (!standing) return std::nullopt;
  if (const auto file = standing->files.find(path); file != standing->files.end()) return file->second.content;
  if (std::ranges::find(standing->replace, path) == standing->replace.end()) return std::nullopt;
  return ReadFile(WaitingFile(TheHeld().root, *standing, path).value_or(path));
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
  held.record_unsynced = false;
  if (std::optional<Record> record = ReadRecord(held.root)) {
    // A kill may have come between the record's rename and the sync of its folder: it lasts before its reports are
    // handed over and its files put in place.
    if (!SyncFolder(held.root)) Log::Error("Could not sync the commit record: {}", std::strerror(errno));
    Outbox::Restore(record->outbox);
    if (!record->files.empty() || !record->replace.empty()) {
      const bool waiting = !record->files.empty() || std::ranges::any_of(record->replace, [&](const Path& target) {
        return WaitingFile(held.root, *record, target).has_value();
      });
      if (waiting) Log::Info("Finishing a commit that a stop interrupted");
      // One that cannot be finished now stands until it can, and reads see it.
      if (!Apply(held, *record)) held.standing = std::move(record);
    }
  } else {
    Outbox::Restore(Json::array());
    if (std::error_code ignored; std::filesystem::file_size(held.root / kRecordName, ignored) > 0 && !ignored) {
      Log::Warning("A commit record that a stop tore is dropped");
      ClearRecord(held.root);
    }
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
  if (auto standing = StandingContent(key)) return *std::move(standing);
  return ReadFile(path);
}

bool FileCommit::Exists(const Path& path) {
  const Held& held = TheHeld();
  const Path key = path.lexically_normal();
  if (const auto found = held.changes.find(key); found != held.changes.end()) return found->second.content.has_value();
  if (const auto standing = StandingContent(key)) return standing->has_value();
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

// Reports are handed over as soon as the commit lasts, also in the middle of a frame: the caller has posted by then
// all that it tells of.
bool FileCommit::Flush() {
  Held& held = TheHeld();
  if (held.changes.empty() && !held.standing && !Outbox::Changed()) {
    held.failing = false;
    return true;
  }
  // What is written meanwhile, as the reports are handed over, is held for the next one.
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
  if (Held& held = TheHeld();
      held.retry_in == 0 || --held.retry_in == 0 || (held.changes.empty() && !held.standing && !Outbox::Changed())) {
    Flush();
  }
}

std::optional<std::string> FileCommit::ReadAsFound(const Path& root, const Path& path) {
  const Path under = root.lexically_normal();
  if (const std::optional<Record> record = ReadRecord(under)) {
    if (const auto file = record->files.find(path.lexically_normal()); file != record->files.end()) {
      return file->second.content;
    }
    if (std::ranges::find(record->replace, path.lexically_normal()) != record->replace.end()) {
      return ReadFile(WaitingFile(under, *record, path.lexically_normal()).value_or(path));
    }
  }
  return ReadFile(path);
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
