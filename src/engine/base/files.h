// Reading and writing whole files so that a player's data survives a kill or a full disk.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tidemates {

using Path = std::filesystem::path;

// Nothing when the file is missing or cannot be read.
std::optional<std::string> ReadFile(const Path& path);

enum class FileAccess { Everyone, OwnerOnly };

// Writes beside `path`, syncs and renames, making folders as needed. On failure, which is logged, the old file stays.
[[nodiscard]] bool WriteFile(const Path& path, std::string_view content, FileAccess access = FileAccess::Everyone);

// What one action of the player changes, in however many files, reaches the disk as one commit: a launch after a kill
// or a power cut at any instant finds each file as the last whole commit left it. Each new file is written beside its
// target, its writeback started, and they are synced in one batch with their folders and those of the last commit's
// renames. Then the commit's record is written in place over the one before the latest, of the two that the folder
// keeps, and synced: that is the commit point. It names the new files and the files to remove, with its place in the
// sequence of commits and a check that a record cut short fails, and holds the outbox (engine/base/outbox.h). Then
// each new file is renamed into place. A launch acts on the latest whole record: it renames into place what still
// waits beside its target, syncs the folders, and writes a record of no files after it. It also finishes a record of
// an earlier version, which may hold the contents of its files itself. Of the syncs of one batch only the first waits
// long: the others find their data written already. Its reports add no sync.
//
// Once `Hold` is called, `Write` and `Remove` keep their change in memory until `Flush`, which the frame loop calls
// when a frame ends, so what one frame changes is one commit. `Read` and `Exists` see the held changes. A commit that
// fails changes nothing on disk; its changes stay held, and join the next commit, but its outright reports, and those
// of the frames that wait for the next try, leave at once (`Outbox::Unwritten`). Only when a file cannot be put in
// place after the record is on disk does the commit stand there: a kill leaves it to the next launch, which finishes
// it, or else keeps it standing and reads it, and the next commit finishes it first. It stands too while a record of an
// earlier version cannot be removed, which a launch would take before it: its files and reports go no further until a
// later commit removes that record first, and a kill before then loses it whole. When the record's own sync fails,
// a launch may find either it or the one before; the changes stay held, and the next commit takes its place.
class FileCommit {
 public:
  // Finishes or undoes what a kill left in `root`, and holds changes to the files under it from now on, keeping the
  // record there. Called once, before any of those files is read. A file outside `root` is written at once.
  static void Hold(const Path& root);

  // Without `Hold` these write at once, each file whole or not at all. They are false only for a change refused at
  // once.
  static bool Write(const Path& path, std::string content, FileAccess access = FileAccess::Everyone);
  static bool Remove(const Path& path);
  static std::optional<std::string> Read(const Path& path);
  static bool Exists(const Path& path);

  // Commits what is held. False, and logged, when it could not: then the changes stay held.
  static bool Flush();
  // Commits what is held, then writes a record of no files, with what the outbox keeps, over each of the two, so
  // that no record on disk holds what an earlier commit named or reported: for a wipe of the player's data. False,
  // and logged, when one could not be written.
  static bool FlushAndForget();
  // The frame loop's flush. After a failure, a frame that changed nothing new tries again only every `kRetryFrames`.
  static void EndFrame();
  static constexpr int kRetryFrames = 30;
  // Whether the last change given for `path` is on disk.
  static bool Written(const Path& path);
  // Whether any change is held.
  static bool Holding();
  // Whether the last commit tried failed, so that what is held cannot reach the disk for now.
  static bool Failing();
  // Forgets the held changes of `path` and of the files under it, which is about to be removed whole.
  static void Drop(const Path& path);

  // What a launch that holds `root` would find in `path`, without changing anything: the content that a whole record
  // there holds for it, or else the file. For a look at a copy of another game's folder.
  static std::optional<std::string> ReadAsFound(const Path& root, const Path& path);

  // Names of the two records, in the folder given to `Hold`.
  static constexpr std::array<std::string_view, 2> kRecordNames = {"commit.a.json", "commit.b.json"};
  // Name of the record that earlier versions renamed into place there.
  static constexpr std::string_view kEarlierRecordName = "commit.json";
  // Ends the name of a new file written beside its target until it is renamed into place, as earlier versions also
  // wrote their record.
  static constexpr std::string_view kNewMark = ".commit-new";
};

// Tests stop the process before a step of a write, or make it fail, through this hook. It sees each file about to be
// written (its target and size; in a commit, as its new file is written beside it), each commit record, each rename
// or, in a commit, each file renamed into place, and each removal, as which the cut of a record's taken reports counts;
// false fails that step as a full disk would.
enum class WriteStep { File, Record, Rename, Remove };
using WriteHook = std::function<bool(WriteStep step, const Path& target, std::size_t bytes)>;
void SetWriteHook(WriteHook hook);

// A file of settings far larger than any that the game writes is damage, which every later write would carry along.
inline constexpr std::uintmax_t kMaxSettingsBytes = 4 << 20;
// Whether the file exists and is larger than that.
bool TooLargeForSettings(const Path& path);

// Makes the folder and those it needs, each synced into its parent so that it outlives a power cut. False when one
// cannot be made; `errno` tells why.
bool CreateFolders(const Path& folder);

// Renames a file that cannot be read to a free name holding `kSetAsideMark`, and gives that name. The rename is synced.
std::optional<Path> SetAside(const Path& path);
// Keeps a copy of a file that can be read but not kept as it is under such a name, and gives that name. The copy goes
// with the frame's commit, as `FileCommit::Write`, so that a change to the file given in the same frame lands with it
// and a kill before that commit leaves the file as it was. Nothing when the file is missing.
std::optional<Path> CopyAside(const Path& path);
inline constexpr std::string_view kSetAsideMark = ".unreadable";

// `root / name`, or nothing when `name` is absolute, holds ".." or otherwise could leave `root`.
std::optional<Path> PathUnder(const Path& root, std::string_view name);

// The folder of the running program.
Path ProgramFolder();

}  // namespace tidemates
