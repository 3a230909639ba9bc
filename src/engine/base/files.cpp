#include "engine/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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

// Syncs `folder`, or, when it has been removed whole since its files were renamed or removed, the nearest folder above
// it that is there: that one keeps its removal, and with it theirs.
bool SyncFolderOrWhereItWas(const Path& folder) {
  for (Path at = folder;; at = FolderOf(at)) {
    if (SyncFolder(at)) return true;
    if (errno != ENOENT || FolderOf(at) == at) return false;
  }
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
// Where a whole file goes: into new blocks, its old ones freed, or over its own blocks, so that a sync of it, when its
// length stays the same, waits for its data alone.
enum class Blocks { New, Own };

bool WriteWhole(const Path& path, std::string_view content, FileAccess access, Then then, Blocks blocks = Blocks::New) {
  const Descriptor file(path, O_WRONLY | O_CREAT | (blocks == Blocks::New ? O_TRUNC : 0),
                        access == FileAccess::OwnerOnly ? 0600 : 0644);
  if (!file || (access == FileAccess::OwnerOnly && ::fchmod(file.Get(), 0600) != 0)) return false;
  const auto size = static_cast<off_t>(content.size());
  while (!content.empty()) {
    const ssize_t written = ::write(file.Get(), content.data(), content.size());
    if (written < 0 && errno != EINTR) return false;
    if (written > 0) content.remove_prefix(written);
  }
  if (struct stat status{}; blocks == Blocks::Own && (::fstat(file.Get(), &status) != 0 ||
                                                      (status.st_size != size && ::ftruncate(file.Get(), size) != 0))) {
    return false;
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
      if (!SyncFolderOrWhereItWas(folder)) return false;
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

// What the record holds for the commit `id`, the `sequence`th of the folder: the files whose new files wait beside
// them, the files to remove, and the outbox. A record of an earlier version may hold the new contents of its files
// instead, or name new files that wait in its folder.
struct Record {
  std::string id;
  std::uint64_t sequence = 0;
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
  // Which of the two records is the latest whole one, and its place in the sequence. The next commit writes the other,
  // so that a kill in the middle of that write leaves the latest as it was.
  int latest = 1;
  std::uint64_t sequence = 0;
  // Whether each record's file has a name that lasts a power cut.
  std::array<bool, 2> named{};
  // The record that a launch acted on was an earlier version's, which goes once a record of this one lasts.
  bool earlier = false;
  // The standing commit goes no further, its reports with it, until that record is gone.
  bool sealed = false;
  // Folders whose renames and removals have not been synced. The next commit syncs them before its record, which takes
  // the place of the one that would put those files there again.
  std::set<Path> unsynced;
  // New files of a commit whose record may have reached the disk or not: they go once a later record has.
  std::vector<Path> strays;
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

// A check of bytes that a stop may have cut short or mixed with older ones: FNV-1a, 64 bits.
std::string CheckOf(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3;
  return fmt::format("{:016x}", hash);
}

// A record is a line of JSON, with the commit's id and place in the sequence, the files whose new files wait beside
// them, the files to remove and the outbox; then a line with the check of the first.
std::string RecordText(const Path& root, const Record& record) {
  Json head = {{"commit", record.id},
               {"sequence", record.sequence},
               {"replace", Json::array()},
               {"remove", Json::array()},
               {"outbox", record.outbox}};
  for (const Path& path : record.replace) head["replace"].push_back(path.lexically_relative(root).string());
  for (const auto& [path, change] : record.files) {
    if (!change.content) head["remove"].push_back(path.lexically_relative(root).string());
  }
  std::string line = DumpJson(head);
  return fmt::format("{}\n{}\n", line, CheckOf(line));
}

// The record in `file`, or nothing when there is none or a stop tore it as it was written, which is no commit. A name
// that would leave `root` is damage and is left out. Records of earlier versions have no sequence: their first line
// may hold the check of the contents that follow it.
std::optional<Record> ReadRecord(const Path& root, const Path& file) {
  const std::string text = ReadFile(file).value_or("");
  const std::size_t end = std::min(text.find('\n'), text.size());
  const std::string_view line = std::string_view(text).substr(0, end);
  const std::optional<Json> json = TryParseJson(line);
  if (!json || !json->is_object()) return std::nullopt;
  const std::string_view contents = std::string_view(text).substr(std::min(end + 1, text.size()));
  if (json->contains("sequence") ? contents != CheckOf(line) + '\n'
                                 : Member(*json, "check").is_string() && Member(*json, "check") != CheckOf(contents)) {
    return std::nullopt;
  }
  // Records written before commits had names of their own name new files by their target alone.
  Record record{.id = AsText(Member(*json, "commit")).value_or(""),
                .sequence = static_cast<std::uint64_t>(
                    std::max<std::int64_t>(AsInteger(Member(*json, "sequence")).value_or(0), 0)),
                .outbox = Member(*json, "outbox")};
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

// The record that a launch acts on: an earlier version's, which only that version writes, or else the latest whole
// one of the two.
struct Found {
  std::optional<Record> record;
  Path file;
  bool earlier = false;
  // Which of the two is the latest, and its place in the sequence.
  int latest = 1;
  std::uint64_t sequence = 0;
};

Found FindRecord(const Path& root) {
  Found found;
  for (const int slot : {0, 1}) {
    const Path file = root / FileCommit::kRecordNames[slot];
    std::optional<Record> record = ReadRecord(root, file);
    if (record && (!found.record || record->sequence > found.sequence)) {
      found.sequence = record->sequence;
      found.record = std::move(record);
      found.file = file;
      found.latest = slot;
    }
  }
  const Path earlier = root / FileCommit::kEarlierRecordName;
  if (std::optional<Record> record = ReadRecord(root, earlier)) {
    found.record = std::move(record);
    found.file = earlier;
    found.earlier = true;
  }
  return found;
}

bool HasFiles(const Record& record) { return !record.files.empty() || !record.replace.empty(); }

// When the folders of what a record puts in place are synced: at once, or with the next commit's batch.
enum class Folders { Now, Later };

// Puts the record's files in place and removes what it removes; their folders are synced now, or left for the next
// commit. Each step may be done again, so a launch finishes what a kill interrupted. False leaves the record for the
// next try.
bool Apply(Held& held, const Record& record, Folders when) {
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
  for (const auto& [next, target] : renames) {
    if (!Allowed(WriteStep::Rename, target, 0) || ::rename(next.c_str(), target.c_str()) != 0) {
      Log::Error("Could not replace {}: {}", target.string(), std::strerror(errno));
      done = false;
    }
  }
  for (const auto& [target, change] : record.files) {
    held.unsynced.insert(FolderOf(target));
    if (change.content) continue;
    if (!Allowed(WriteStep::Remove, target, 0) || (::unlink(target.c_str()) != 0 && errno != ENOENT)) {
      Log::Error("Could not remove {}: {}", target.string(), std::strerror(errno));
      done = false;
    }
  }
  // Renames that an earlier process made are synced too: a kill may have come before their folders were.
  for (const Path& target : record.replace) held.unsynced.insert(FolderOf(target));
  if (done && when == Folders::Now) {
    SyncBatch folders;
    for (const Path& folder : held.unsynced) folders.AddFolder(folder);
    done = folders.Sync();
    if (done) held.unsynced.clear();
  }
  if (done) return true;
  Log::Error("A commit of {} files waits to be put in place: {}", record.files.size() + record.replace.size(),
             std::strerror(errno));
  return false;
}

// How far the write of a record came: not begun or cut short, so that the latest stands as it was; written and not
// known to be on disk, so that a power cut may leave either; or on disk, the latest now.
enum class Written { No, Perhaps, Yes };

// Writes `record` over the record that is not the latest, once `batch`, what has to last before it, is synced. The
// record's file is written in place, its name made once, with the batch's folders, so no record waits for its folder.
Written WriteRecord(Held& held, Record& record, SyncBatch& batch) {
  const int next = 1 - held.latest;
  const Path file = held.root / FileCommit::kRecordNames[next];
  if (!held.named[next]) {
    if (!MakeFolders(held.root) || !Descriptor(file, O_WRONLY | O_CREAT, 0600)) return Written::No;
    batch.AddFolder(held.root);
  }
  record.sequence = held.sequence + 1;
  const std::string text = RecordText(held.root, record);
  if (!batch.Sync() || !Allowed(WriteStep::Record, file, text.size())) return Written::No;
  held.named[next] = true;
  held.unsynced.clear();
  if (!WriteWhole(file, text, FileAccess::OwnerOnly, Then::Sync, Blocks::Own)) {
    // A file shorter than the record, as a full disk leaves it, cannot be read as this record, now or after a stop.
    struct stat status{};
    const bool cut_short = ::stat(file.c_str(), &status) == 0 && status.st_size < static_cast<off_t>(text.size());
    return cut_short ? Written::No : Written::Perhaps;
  }
  held.latest = next;
  held.sequence = record.sequence;
  return Written::Yes;
}

// Once the commit's reports are handed over, those that their services took leave it: the same record without them is
// written over the one before, one further in the sequence, unsynced. A power cut leaves either, and both put the same
// files in place; the next commit is written there in turn, with the same place in the sequence.
void CutRecord(Held& held, Record record) {
  Json kept = Outbox::Kept();
  if (kept.size() == record.outbox.size()) return;
  record.outbox = std::move(kept);
  record.sequence = held.sequence + 1;
  const Path file = held.root / FileCommit::kRecordNames[1 - held.latest];
  if (!Allowed(WriteStep::Remove, file, 0)) return;
  // Not cut, the record is handed over again at the next launch, and the services drop what they took before.
  if (!WriteWhole(file, RecordText(held.root, record), FileAccess::OwnerOnly, Then::Nothing, Blocks::Own)) {
    Log::Warning("Could not cut the taken reports from the commit record: {}", std::strerror(errno));
  }
}

// The record of an earlier version goes once a record of this one lasts, which takes its place. False while it is
// there, when a launch would take it for a later one.
bool DropEarlierRecord(Held& held) {
  if (!held.earlier) return true;
  const Path file = held.root / FileCommit::kEarlierRecordName;
  if (!Allowed(WriteStep::Remove, file, 0) || (::unlink(file.c_str()) != 0 && errno != ENOENT) ||
      !SyncFolder(held.root)) {
    Log::Error("Could not remove {}: {}", file.string(), std::strerror(errno));
    return false;
  }
  held.earlier = false;
  return true;
}

// Once a launch has put a record's files in place, a record of none takes its place, with the outbox, so that no later
// launch puts them there again over what was written since.
void Settle(Held& held) {
  Record rest{.id = NextCommitId(held), .outbox = Outbox::Kept()};
  SyncBatch nothing;
  if (WriteRecord(held, rest, nothing) != Written::Yes) {
    Log::Error("Could not write the record after a commit: {}", std::strerror(errno));
    return;
  }
  DropEarlierRecord(held);
}

// Writes `changes` and the outbox as one, once a commit that stands is finished. Each new file is written beside its
// target; they are synced in one batch with their folders and those of the last commit's renames; then the record is
// written over the one before the latest and synced: that is the commit point. The reports are handed to their
// services at once: before the files are in place, so that a kill there leaves neither the commit without its reports
// nor reports of a commit that is lost. The renames' folders are synced by the next commit. False when the files are
// not all in place.
bool Commit(Held& held, const std::map<Path, Change>& changes) {
  // What the outright reports among those that the commit was to hold tell of stays true: they leave at once.
  const auto unwritten = [] {
    Outbox::Unwritten();
    return false;
  };
  if (held.standing) {
    if (held.sealed) {
      if (!DropEarlierRecord(held)) return unwritten();
      held.sealed = false;
      Outbox::Committed();
    }
    if (!Apply(held, *held.standing, Folders::Later)) return unwritten();
    held.standing.reset();
  }
  if (changes.empty() && !Outbox::Changed()) return true;
  Record record{.id = NextCommitId(held)};
  const auto new_files = [&] {
    std::vector<Path> files;
    for (const Path& target : record.replace) files.push_back(NewFileBeside(target, record.id));
    return files;
  };
  const auto undo = [&] {
    const int error = errno;
    for (const Path& next : new_files()) ::unlink(next.c_str());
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
      return unwritten();
    }
    record.replace.push_back(target);
    batch.AddFolder(FolderOf(target));
  }
  for (const Path& folder : held.unsynced) batch.AddFolder(folder);
  record.outbox = Outbox::ForRecord();
  switch (WriteRecord(held, record, batch)) {
    case Written::No:
      // The latest record stands as it was, with what it kept of the outbox.
      Log::Error("Could not write the record of a commit of {} files: {}", changes.size(), std::strerror(errno));
      undo();
      return unwritten();
    case Written::Perhaps:
      // A launch may find this record or the one before: the new files wait for either, and go once a later record
      // is on disk.
      Log::Error("Could not sync the record of a commit of {} files: {}", changes.size(), std::strerror(errno));
      std::ranges::move(new_files(), std::back_inserter(held.strays));
      return unwritten();
    case Written::Yes:
      break;
  }
  // From here the commit stands: what is not in place now, the next commit or the next launch puts there. Until then
  // it is not counted as written, and its changes stay held. Reads see it while the reports are handed over.
  for (const Path& stray : std::exchange(held.strays, {})) ::unlink(stray.c_str());
  held.standing = std::move(record);
  if (!DropEarlierRecord(held)) {
    held.sealed = true;
    return unwritten();
  }
  Outbox::Committed();
  if (!Apply(held, *held.standing, Folders::Later)) return false;
  CutRecord(held, *std::exchange(held.standing, std::nullopt));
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
  held.unsynced.clear();
  held.strays.clear();
  held.sealed = false;
  Found found = FindRecord(held.root);
  held.latest = found.latest;
  held.sequence = found.sequence;
  held.earlier = found.earlier;
  std::error_code ignored;
  std::array<bool, 2> there{};
  for (const int slot : {0, 1}) there[slot] = std::filesystem::exists(held.root / kRecordNames[slot], ignored);
  const Path earlier = held.root / kEarlierRecordName;
  if (!found.earlier && std::filesystem::exists(earlier, ignored)) {
    Log::Warning("A commit record that a stop tore is dropped");
    ::unlink(earlier.c_str());
  }
  // A kill may have come before the record, or the name of a record's file, was synced: they last before its reports
  // are handed over and its files put in place.
  bool synced = true;
  if (found.record) {
    const Descriptor file(found.file, O_RDONLY);
    synced = file && ::fdatasync(file.Get()) == 0;
  }
  if ((found.record || there[0] || there[1]) && !(synced && SyncFolder(held.root))) {
    Log::Error("Could not sync the commit record: {}", std::strerror(errno));
    synced = false;
  }
  for (const int slot : {0, 1}) held.named[slot] = synced && there[slot];
  if (!found.record) {
    Outbox::Restore(Json::array());
    RemoveStrays(held.root, std::nullopt);
    return;
  }
  Outbox::Restore(found.record->outbox);
  if (HasFiles(*found.record)) {
    const bool waiting =
        !found.record->files.empty() || std::ranges::any_of(found.record->replace, [&](const Path& target) {
          return WaitingFile(held.root, *found.record, target).has_value();
        });
    if (waiting) Log::Info("Finishing a commit that a stop interrupted");
    // One that cannot be finished now stands until it can, and reads see it.
    if (!Apply(held, *found.record, Folders::Now)) {
      held.standing = std::move(found.record);
      RemoveStrays(held.root, held.standing);
      return;
    }
  }
  if (HasFiles(*found.record) || held.earlier) Settle(held);
  RemoveStrays(held.root, std::nullopt);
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

bool FileCommit::FlushAndForget() {
  Held& held = TheHeld();
  if (!Flush()) return false;
  if (!held.holding) return true;
  // Over each of the two in turn, the latest last: the folders of its renames are synced before the first, which
  // takes the place of the record that would put those files there again.
  for (int record = 0; record < 2; ++record) {
    SyncBatch batch;
    for (const Path& folder : held.unsynced) batch.AddFolder(folder);
    Record rest{.id = NextCommitId(held), .outbox = Outbox::Kept()};
    if (WriteRecord(held, rest, batch) != Written::Yes) {
      Log::Error("Could not write a record over the earlier commits: {}", std::strerror(errno));
      return false;
    }
  }
  return true;
}

bool FileCommit::Failing() { return TheHeld().failing; }

void FileCommit::EndFrame() {
  if (Held& held = TheHeld();
      held.retry_in == 0 || --held.retry_in == 0 || (held.changes.empty() && !held.standing && !Outbox::Changed())) {
    Flush();
  } else {
    // The frame's commit waits for the next try, on a disk that refused the last.
    Outbox::Unwritten();
  }
}

std::optional<std::string> FileCommit::ReadAsFound(const Path& root, const Path& path) {
  const Path under = root.lexically_normal();
  const Path key = path.lexically_normal();
  if (const std::optional<Record> record = FindRecord(under).record) {
    if (const auto file = record->files.find(key); file != record->files.end()) return file->second.content;
    if (std::ranges::find(record->replace, key) != record->replace.end()) {
      return ReadFile(WaitingFile(under, *record, key).value_or(path));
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

namespace {

// A name beside `path` that neither the disk nor a held change uses.
Path FreeAsideName(const Path& path) {
  std::error_code error;
  Path aside = Path(path) += kSetAsideMark;
  for (int number = 2; std::filesystem::exists(aside, error) || FileCommit::Exists(aside); ++number) {
    aside = Path(path) += fmt::format("{}{}", kSetAsideMark, number);
  }
  return aside;
}

}  // namespace

std::optional<Path> SetAside(const Path& path) {
  std::error_code error;
  const Path aside = FreeAsideName(path);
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

std::optional<Path> CopyAside(const Path& path) {
  std::optional<std::string> content = FileCommit::Read(path);
  if (!content) return std::nullopt;
  const Path aside = FreeAsideName(path);
  if (!FileCommit::Write(aside, *std::move(content))) return std::nullopt;
  Log::Warning("A copy of {} as it was is kept as {}", path.string(), aside.filename().string());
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
