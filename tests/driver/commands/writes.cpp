// Commands that stop the game, or fail its writes, at a chosen step of its file writes.

#include "driver/driver.h"
#include "engine/base/files.h"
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

// Counts every step of every write from the first of these commands on, and acts on the one chosen.
struct Writes {
  int steps = 0;
  int kill_at = 0;
  std::string go_on_past;                // The label after which the process that follows the kill goes on.
  std::optional<std::size_t> fail_over;  // Writes larger than this many bytes fail.
};

Writes& Watch(Driver& driver) {
  static Writes writes;
  static bool installed = false;
  if (!std::exchange(installed, true)) {
    SetWriteHook([&driver](WriteStep step, const Path& target, std::size_t bytes) {
      ++writes.steps;
      if (writes.steps == writes.kill_at) {
        fmt::print("killed before write {}: {} {}\n", writes.steps, kStepNames[static_cast<int>(step)],
                   target.filename().string());
        driver.Die(writes.go_on_past.empty() ? "" : "go-past " + writes.go_on_past);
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
  const double step = ParseNumber(TakeWord(arguments));
  if (step < 1) throw ScriptError("Expected: kill-at-write N [LABEL], N from 1");
  Writes& writes = Watch(driver);
  writes.steps = 0;
  writes.kill_at = static_cast<int>(step);
  writes.go_on_past = arguments;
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
const Command kKillAtWrite("kill-at-write", "N [LABEL]",
                           "dies unwarned just before the N-th step of a file write from now (a file, a commit "
                           "record, a rename or a removal), and goes on in a new process with the next line, or the "
                           "line after label LABEL",
                           &KillAtWrite);
const Command kLabel("label", "NAME", "does nothing: marks a line for kill-at-write and go-past",
                     [](Driver&, std::string_view) {});
const Command kGoPast("go-past", "NAME", "passes over the lines of the script up to label NAME",
                      [](Driver& driver, std::string_view name) { driver.SkipPast(name); });
const Command kFailWrites(
    "fail-writes", "off|all|over BYTES",
    "makes every file of the game written, or every one larger than that, fail as on a full disk; the "
    "stand-ins write on",
    &FailWrites);

}  // namespace
}  // namespace tidemates::driver
