// Commands that stop the game, or fail its writes, at a chosen step of its file writes.

#include "driver/driver.h"
#include "engine/base/files.h"
#include "engine/base/strings.h"

namespace tidemates::driver {
namespace {

constexpr std::string_view kStepNames[] = {"file", "record", "rename", "remove"};

// Counts every step of every write from the first of these commands on, and acts on the one chosen.
struct Writes {
  int steps = 0;
  int kill_at = 0;
  // When set, only the steps on a file of this name count towards `kill_at`.
  std::string kill_file;
  int file_steps = 0;
  std::optional<std::size_t> fail_over;  // Writes larger than this many bytes fail.
};

Writes& Watch(Driver& driver) {
  static Writes writes;
  static bool installed = false;
  if (!std::exchange(installed, true)) {
    SetWriteHook([&driver](WriteStep step, const Path& target, std::size_t bytes) {
      ++writes.steps;
      const bool counted = writes.kill_file.empty() || target.filename() == writes.kill_file;
      if (counted && ++writes.file_steps == writes.kill_at) {
        fmt::print("killed before write {}: {} {}\n", writes.steps, kStepNames[static_cast<int>(step)],
                   target.filename().string());
        driver.Die();
      }
      return !writes.fail_over || (step != WriteStep::File && step != WriteStep::Record) || bytes <= *writes.fail_over;
    });
  }
  return writes;
}

void CountWrites(Driver& driver, std::string_view) {
  Writes& writes = Watch(driver);
  fmt::print("writes {}\n", std::exchange(writes.steps, 0));
}

void KillAtWrite(Driver& driver, std::string_view arguments) {
  const double step = ParseNumber(TakeWord(arguments));
  if (step < 1) throw ScriptError("Expected: kill-at-write N [FILE], N from 1");
  Writes& writes = Watch(driver);
  writes.steps = 0;
  writes.file_steps = 0;
  writes.kill_at = static_cast<int>(step);
  writes.kill_file = Trim(arguments);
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
const Command kKillAtWrite("kill-at-write", "N [FILE]",
                           "dies unwarned just before the N-th step of a file write from now (a file, a commit "
                           "record, a rename or a removal), or the N-th on a file of that name, and goes on with the "
                           "next line in a new process",
                           &KillAtWrite);
const Command kFailWrites("fail-writes", "off|all|over BYTES",
                          "makes every file written, or every one larger than that, fail as on a full disk",
                          &FailWrites);

}  // namespace
}  // namespace tidemates::driver
