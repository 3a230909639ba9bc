// Plays a script against the headless game. Commands get at the game through it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "driver/command.h"
#include "driver/script.h"
#include "engine/base/schema.h"
#include "support/headless_game.h"
#include "support/screen_reader.h"

namespace tidemates::driver {

struct DriverOptions {
  Options game;
  std::string script;
  std::uint64_t seed = 1;
  TimePoint now = HeadlessGame::kDefaultNow;
  // Whether a logged error fails the line that caused it.
  bool strict = false;
  // What the process before a restart handed on, as JSON; empty in the first.
  std::string handover;
  // Lines to run in each process before the game starts, such as `holdings saves`.
  std::vector<std::string> before;
  // The command line, without the handover.
  std::vector<std::string> arguments;
  // Of a script of several devices (devices.h): the device that this driver plays.
  std::string device;
  // The database folder of the --server, for operators' commands.
  std::string cloud;
};

class Driver : public Tracked {
 public:
  explicit Driver(DriverOptions options);

  // The process's exit code.
  int Play();

  HeadlessGame& Game() { return game_; }
  // A file that the script names: a relative one lies beside the script.
  Path BesideScript(std::string_view file) const { return Path(options_.script).parent_path() / file; }
  // Differs from one process of a script to the next.
  std::uint64_t Seed() const { return options_.seed + handover_.restarts; }

  // Runs another command as part of the current line.
  void Run(std::string_view line);
  // A point as `ParsePoint` reads it, or the middle of a visible target; in the screen's own coordinates.
  Vec2 Locate(std::string_view place);
  // Throws if something threw uncaught or, when strict, logged an error. It is checked after every line.
  void CheckForErrors();

  void SetStrict(bool strict) { options_.strict = strict; }
  // The warnings and errors that this process has logged, oldest first.
  const std::vector<std::string>& Complaints() const { return *complaints_; }
  // Empty when the backend is the game's own.
  const std::string& CloudFolder() const { return options_.cloud; }
  // For state of the world outside the game, which a restart must not undo: each later process runs `line` before its
  // first scene. A later line with the same `topic` replaces it.
  void KeepAcrossRestarts(std::string topic, std::string line);
  // Replaces this process, as it stands, by a new one that runs `first_line` and then the rest of the script, and
  // `launch_line` before its game starts.
  [[noreturn]] void Restart(std::string first_line = {}, std::string launch_line = {});
  // Dies unwarned in the middle of the current line, and goes on in a new process that runs `first_line` and then the
  // next line, and `launch_line` before its game starts.
  [[noreturn]] void Die(std::string first_line = {}, std::string launch_line = {});
  // Passes over the lines of the script up to `label NAME`, and throws if there is none.
  void SkipPast(std::string_view name);

 private:
  struct Handover {
    static void Describe(Schema<Handover>& schema);

    int restarts = 0;
    int lines_done = 0;
    std::optional<std::int64_t> now;  // Epoch milliseconds.
    std::map<std::string, std::string> kept_lines;
    std::string first_line;
    // Of this process alone, unlike the kept lines.
    std::string launch_line;
    // Of a device: it plays the current block.
    bool holds_turn = false;
  };

  void Play(const ScriptLine& line);
  // Whether the line is one of another device's.
  bool TakeTurns(const ScriptLine& line);
  void AwaitFirstBlock();

  DriverOptions options_;
  Handover handover_;
  Script script_;
  // Heard from before the game starts, so that its launch is heard too.
  std::shared_ptr<std::vector<std::string>> complaints_;
  HeadlessGame game_;
  std::string current_line_ = "(starting)";
  std::vector<std::string> logged_errors_;
};

}  // namespace tidemates::driver
