// Commands for time, the device and the life of the process.

#include <filesystem>

#include "driver/driver.h"
#include "engine/base/strings.h"
#include "engine/platform/platform.h"

namespace tidemates::driver {
namespace {

// Of a data folder, what is not the game's files: the store's state, which stands for what the platform keeps of the
// install (its identity and its unfinished orders), and the world that the driver plays: the stand-ins' decisions,
// their journal and the game's own backend, when it runs in the process.
bool OutsideTheGame(const std::filesystem::path& relative) {
  return relative == "services/store.json" || relative == "services/outcomes.json" || relative == "journal.jsonl" ||
         *relative.begin() == "backend";
}

// The game quits, its files go, those of `from` take their place, if any, and the game goes on in a new process. What
// lies outside the game stays this device's.
void ReplaceFiles(Driver& driver, const std::optional<std::filesystem::path>& from) {
  namespace fs = std::filesystem;
  driver.Game().GetApplication().Quit();
  const fs::path root = Platform::Current().Folders().root;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && !OutsideTheGame(fs::relative(entry.path(), root))) fs::remove(entry.path());
  }
  if (from) {
    if (!fs::is_directory(*from)) throw ScriptError("There is no device " + from->filename().string());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(*from)) {
      const fs::path relative = fs::relative(entry.path(), *from);
      if (!entry.is_regular_file() || OutsideTheGame(relative)) continue;
      fs::create_directories((root / relative).parent_path());
      fs::copy_file(entry.path(), root / relative, fs::copy_options::overwrite_existing);
    }
  }
  driver.Restart();
}

Seconds ParseDuration(std::string_view text) {
  const double seconds = ParseNumber(text);
  if (seconds < 0) throw ScriptError("Time does not run backwards");
  return Seconds(seconds);
}

void Wait(Driver& driver, std::string_view seconds) { driver.Game().Wait(ParseDuration(seconds)); }

// "+SECONDS" moves it on; "to SECONDS" to that epoch second, so that two devices can meet in one second of their
// clocks.
void JumpClock(Driver& driver, std::string_view argument) {
  VirtualClock& clock = driver.Game().GetClock();
  if (argument.starts_with("to ")) {
    const double target = ParseNumber(argument.substr(3));
    const double now = static_cast<double>(EpochMilliseconds(clock.Now())) / 1000;
    if (target < now) throw ScriptError("Time does not run backwards");
    clock.Advance(Seconds(target - now));
  } else {
    clock.Advance(ParseDuration(argument));
  }
  driver.Game().Step();
}

// "if-exited" goes on in a new process only after the game has quit by itself, as a launch that finishes what an
// earlier one began may do. "with LINE" plays the line in the new process before its game starts, so that a count or
// a kill of writes takes in the launch's own.
void Restart(Driver& driver, std::string_view arguments) {
  constexpr std::string_view kUsage = "Expected: restart [kill|if-exited] [with LINE]";
  std::string_view how = TakeWord(arguments);
  std::string_view launch_line;
  if (how == "with") {
    how = {};
    launch_line = arguments;
  } else if (!arguments.empty()) {
    if (TakeWord(arguments) != "with") throw ScriptError(std::string(kUsage));
    launch_line = arguments;
  }
  if (!how.empty() && how != "kill" && how != "if-exited") throw ScriptError(std::string(kUsage));
  if (how == "if-exited" && !driver.Game().GetApplication().HasQuit()) return;
  if (how.empty()) driver.Game().GetApplication().Quit();
  driver.Restart({}, std::string(launch_line));
}

void ExpectExit(Driver& driver, std::string_view) {
  const Application& application = driver.Game().GetApplication();
  if (!driver.Game().WaitUntil([&] { return application.HasQuit(); }, 10s)) throw ScriptError("The game still runs");
}

void SetNotch(Driver& driver, std::string_view arguments) {
  driver.KeepAcrossRestarts("notch", fmt::format("notch {}", arguments));
  const auto top = static_cast<int>(ParseNumber(TakeWord(arguments)));
  const auto bottom = static_cast<int>(ParseNumber(arguments));
  driver.Game().GetPlatform().SetSafeInsets({.bottom = bottom, .top = top});
}

void SetStrict(Driver& driver, std::string_view state) {
  driver.SetStrict(ParseSwitch(state));
  driver.KeepAcrossRestarts("strict", fmt::format("strict {}", state));
}

// A warning or error of this process, since its launch, that holds the text; it waits up to 5 s for one.
void ExpectLogged(Driver& driver, std::string_view text) {
  if (text.empty()) throw ScriptError("Expected: logged TEXT");
  const auto holds = [&] {
    return std::ranges::any_of(driver.Complaints(), [text](const std::string& line) { return Contains(line, text); });
  };
  if (!driver.Game().WaitUntil(holds, 5s)) throw ScriptError(fmt::format("No warning holds \"{}\"", text));
}

const Command kWait("wait", "SECONDS", "plays on for that long", &Wait);
const Command kClock("clock", "+SECONDS|to EPOCH_SECONDS", "moves the device's clock on at once", &JumpClock);
const Command kPause("pause", "", "leaves the game for another app",
                     [](Driver& driver, std::string_view) { driver.Game().Pause(); });
const Command kResume("resume", "", "comes back to the game",
                      [](Driver& driver, std::string_view) { driver.Game().Resume(); });
const Command kRestart("restart", "[kill|if-exited] [with LINE]",
                       "quits, or dies unwarned, and goes on in a new process, which plays LINE before its game "
                       "starts; or only once the game has quit itself",
                       &Restart);
const Command kRestore("restore-from", "DEVICE",
                       "quits, takes a copy of DEVICE's files as a backup restored here brings them, without what "
                       "the platform keeps for the install, and goes on in a new process",
                       [](Driver& driver, std::string_view device) {
                         ReplaceFiles(driver, Platform::Current().Folders().root.parent_path() / std::string(device));
                       });
const Command kReinstall("reinstall", "",
                         "quits, removes the game's files as an uninstall does, leaving what the platform keeps for "
                         "the install, and goes on in a new process",
                         [](Driver& driver, std::string_view) { ReplaceFiles(driver, std::nullopt); });
const Command kExited("exited", "", "waits until the game has quit by itself", &ExpectExit);
const Command kNotch("notch", "TOP BOTTOM", "takes that many pixels out of the safe area", &SetNotch);
const Command kLogged("logged", "TEXT", "waits up to 5 s for a warning or error of this process that holds the text",
                      &ExpectLogged);
const Command kStrict("strict", "on|off", "whether a logged error fails the script", &SetStrict);

}  // namespace
}  // namespace tidemates::driver
