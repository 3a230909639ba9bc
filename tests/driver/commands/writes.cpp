// Commands that stop the game, or fail its writes, at a chosen step of its file writes.

#include "driver/driver.h"
#include "engine/base/files.h"
#include "engine/base/strings.h"
#include "engine/platform/platform.h"

namespace tidemates::driver {
namespace {

constexpr std::string_view kStepNames[] = {"file", "record", "rename", "remove"};

// The stand-ins of the store, the backend and the other services keep their state in the data folder too, but stand
// for what lies outside the device: a full disk does not stop them.
bool OutsideTheGame(const Path& target) {
  const Path services = Platform::Current().Folders().Services();
  const Path relative = target.lexically_normal().lexically_relative(services);
  return !relative.empty() && *relative.begin() != "..";
}

// Where a kill lands in the next commit that has a record: before the record, so that none of it lands, or after it,
// so that all of it does.
enum class CommitEdge { None, Before, After };

// Counts every step of every write from the first of these commands on, and acts on the one chosen.
struct Writes {
  int steps = 0;
  int kill_at = 0;
  // When set, only the steps on a file of this name count towards `kill_at`.
  std::string kill_file;
  int file_steps = 0;
  CommitEdge kill_at_commit = CommitEdge::None;
  bool record_seen = false;
  // Or the kill comes at the first step on a file whose name begins so, or at the step after its rename.
  std::string kill_before;
  std::string kill_after;
  std::string go_on_past;                // The label after which the process that follows the kill goes on.
  std::optional<std::size_t> fail_over;  // Writes larger than this many bytes fail.
};

bool KillsHere(Writes& writes, WriteStep step, const std::string& name) {
  if ((writes.kill_file.empty() || name == writes.kill_file) && ++writes.file_steps == writes.kill_at) return true;
  if (!writes.kill_before.empty() && name.starts_with(writes.kill_before)) return true;
  if (writes.kill_at_commit == CommitEdge::Before && step == WriteStep::Record) return true;
  if (writes.kill_at_commit == CommitEdge::After && std::exchange(writes.record_seen, step == WriteStep::Record)) {
    return true;
  }
  return false;
}

Writes& Watch(Driver& driver) {
  static Writes writes;
  static bool installed = false;
  if (!std::exchange(installed, true)) {
    SetWriteHook([&driver](WriteStep step, const Path& target, std::size_t bytes) {
      ++writes.steps;
      const std::string name = target.filename().string();
      if (KillsHere(writes, step, name)) {
        fmt::print("killed before write {}: {} {}\n", writes.steps, kStepNames[static_cast<int>(step)], name);
        driver.Die(writes.go_on_past.empty() ? "" : "go-past " + writes.go_on_past);
      }
      if (!writes.kill_after.empty() && step == WriteStep::Rename && name.starts_with(writes.kill_after)) {
        writes.kill_after.clear();
        writes.kill_file.clear();
        writes.file_steps = 0;
        writes.kill_at = 1;
      }
      return !writes.fail_over || (step != WriteStep::File && step != WriteStep::Record) ||
             bytes <= *writes.fail_over || OutsideTheGame(target);
    });
  }
  return writes;
}

void CountWrites(Driver& driver, std::string_view) {
  Writes& writes = Watch(driver);
  fmt::print("writes {}\n", std::exchange(writes.steps, 0));
}

void KillAtWrite(Driver& driver, std::string_view arguments) {
  Writes& writes = Watch(driver);
  writes = {.fail_over = writes.fail_over};
  const std::string_view how = TakeWord(arguments);
  if (how == "before" || how == "after") {
    if (arguments.empty()) throw ScriptError("Expected: kill-at-write before|after NAME");
    (how == "before" ? writes.kill_before : writes.kill_after) = std::string(arguments);
  } else if (how == "before-commit") {
    writes.kill_at_commit = CommitEdge::Before;
  } else if (how == "after-commit") {
    writes.kill_at_commit = CommitEdge::After;
  } else if (const double step = ParseNumber(how); step >= 1) {
    writes.kill_at = static_cast<int>(step);
    for (std::string_view word = TakeWord(arguments); !word.empty(); word = TakeWord(arguments)) {
      if (word != "on" && word != "then") throw ScriptError("Expected: kill-at-write N [on FILE] [then LABEL]");
      (word == "on" ? writes.kill_file : writes.go_on_past) = std::string(TakeWord(arguments));
    }
  } else {
    throw ScriptError(
        "Expected: kill-at-write N [on FILE] [then LABEL] | before-commit | after-commit | before NAME | after NAME");
  }
}

void FailWrites(Driver& driver, std::string_view arguments) {
  Writes& writes = Watch(driver);
  const std::string_view how = TakeWord(arguments);
  if (how == "off") {
    writes.fail_over.reset();
  } else if (how == "all") {
    writes.fail_over = 0;
  } else if (how == "over") {
    writes.fail_over = static_cast<std::size_t>(ParseNumber(arguments));
  } else {
    throw ScriptError("Expected: fail-writes off|all|over BYTES");
  }
}

const Command kWrites("writes", "", "prints the steps of file writes made since the last count", &CountWrites);
const Command kKillAtWrite("kill-at-write",
                           "N [on FILE] [then LABEL] | before-commit | after-commit | before NAME | after NAME",
                           "dies unwarned just before the N-th step of a file write from now (a file, a commit "
                           "record, a rename or a removal) or the N-th on a file of that name, just before or after "
                           "the next commit's record, before the first step on a file whose name begins with NAME, "
                           "or just after that file's rename, and goes on in a new process with the next line, or "
                           "the line after label LABEL",
                           &KillAtWrite);
const Command kLabel("label", "NAME", "does nothing: marks a line for kill-at-write and go-past",
                     [](Driver&, std::string_view) {});
const Command kGoPast("go-past", "NAME", "passes over the lines of the script up to label NAME",
                      [](Driver& driver, std::string_view name) { driver.SkipPast(name); });
const Command kFailWrites("fail-writes", "off|all|over BYTES",
                          "makes every file of the game written, or every one larger than that, fail as on a full "
                          "disk; the stand-ins write on",
                          &FailWrites);

}  // namespace
}  // namespace tidemates::driver
