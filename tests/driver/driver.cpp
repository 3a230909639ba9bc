/*
 * Plays a script against the game in this process and carries the play across restarts. Play first
 * runs the lines that must precede the launch, then starts the game, and then takes the script
 * line by line through Command::Run, checking for logged and uncaught errors after each. A restart
 * replaces the process: Die packs the state into a handover, passes it as an option to a fresh run
 * of the same program, and the constructor there picks it up. In a script of several devices,
 * TakeTurns filters out the blocks of the others.
 */
#include "driver/driver.h"

#include <unistd.h>

#include <cstdio>
#include <system_error>

#include "driver/devices.h"
#include "engine/ui/safe_area.h"

namespace tidemates::driver {

// These names form the JSON that one process leaves to the next. What is not listed here does not
// get across a restart.
void Driver::Handover::Describe(Schema<Handover>& schema) {
  schema.Field("restarts", &Handover::restarts);
  schema.Field("linesDone", &Handover::lines_done);
  schema.Field("now", &Handover::now);
  schema.Field("keptLines", &Handover::kept_lines);
  schema.Field("firstLine", &Handover::first_line);
  schema.Field("launchLine", &Handover::launch_line);
  schema.Field("holdsTurn", &Handover::holds_turn);
}

namespace {

// The listener shares ownership of the list, so the list lives as long as either the log or the
// driver holds on to it.
std::shared_ptr<std::vector<std::string>> HearComplaints() {
  auto heard = std::make_shared<std::vector<std::string>>();
  Log::AddListener([heard](LogLevel level, std::string_view message) {
    if (level == LogLevel::Warning || level == LogLevel::Error) heard->emplace_back(message);
  });
  return heard;
}

}  // namespace

// Without a handover this is a first start. With one, the script goes on after the lines already
// done, and the time handed over takes precedence over the one in the options.
Driver::Driver(DriverOptions options)
    : options_(std::move(options)),
      handover_(options_.handover.empty() ? Handover() : FromJson<Handover>(ParseJson(options_.handover))),
      script_(options_.script, handover_.lines_done),
      complaints_(HearComplaints()),
      game_(options_.game, Seed(),
            handover_.now ? TimePoint(std::chrono::milliseconds(*handover_.now)) : options_.now) {
  Log::AddListener(Owned(this, [this](LogLevel level, std::string_view message) {
    if (level == LogLevel::Error) logged_errors_.emplace_back(message);
  }));
}

int Driver::Play() {
  try {
    // After a restart in the middle of a block the handover still holds the turn, and waiting
    // again would skip the rest of that block.
    if (!options_.device.empty() && !handover_.holds_turn) AwaitFirstBlock();
    for (const std::string& line : options_.before) Run(line);
    // Walks a copy, because a command run here may call KeepAcrossRestarts, which changes the map
    // itself.
    for (const auto& [topic, line] : std::map(handover_.kept_lines)) Run(line);
    Run(handover_.launch_line);
    game_.Start();
    CheckForErrors();
    // The line that the last process left to be played first, now that the game is up. After
    // `kill-at-write 3 then done` it is `go-past done`.
    if (const std::optional<ScriptLine> line = ScriptLine::Parse(handover_.first_line)) Play(*line);
    while (const std::optional<ScriptLine> line = script_.Next()) Play(*line);

    current_line_ = "(quitting)";
    game_.GetApplication().Quit();
    CheckForErrors();
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    const std::string device = options_.device.empty() ? "" : " on the " + options_.device;
    fmt::print("FAILED {}:{}{}: {}\n  {}\n{}", options_.script, script_.LineNumber(), device, current_line_,
               error.what(), DescribeScreen());
    return EXIT_FAILURE;
  }
}

void Driver::Play(const ScriptLine& line) {
  if (TakeTurns(line)) return;
  current_line_ = line.command + " " + line.arguments;
  // What the writes were can be told after the game has quit, too.
  const bool about_quitting = line.command == "restart" || line.command == "exited" || line.command == "writes";
  if (game_.GetApplication().HasQuit() && !about_quitting) throw ScriptError("The game has quit");
  Command::Run(*this, line.command, line.arguments);
  CheckForErrors();
  std::fflush(stdout);
}

bool Driver::TakeTurns(const ScriptLine& line) {
  if (line.command != "device") return !options_.device.empty() && !handover_.holds_turn;
  if (options_.device.empty()) throw ScriptError("Only a script that names its devices has a `device` line");
  if (line.arguments == options_.device && !handover_.holds_turn) {
    current_line_ = "device " + line.arguments;
    Turns::AwaitBlock(script_.LineNumber());
    handover_.holds_turn = true;
  } else if (line.arguments != options_.device && handover_.holds_turn) {
    // This block's output has to be out before the next device may print.
    std::fflush(stdout);
    Turns::PassTo(script_.LineNumber());
    handover_.holds_turn = false;
  }
  return true;
}

// The game starts with the device's first block.
void Driver::AwaitFirstBlock() {
  // The opening `device` line is consumed here, so Play goes on with the line after it. If no
  // block is this device's, the script is read to its end.
  while (const std::optional<ScriptLine> line = script_.Next()) {
    TakeTurns(*line);
    if (handover_.holds_turn) return;
  }
}

void Driver::Run(std::string_view line) {
  if (const std::optional<ScriptLine> parsed = ScriptLine::Parse(line)) {
    Command::Run(*this, parsed->command, parsed->arguments);
  }
}

Vec2 Driver::Locate(std::string_view place) {
  // The script counts y from the opposite edge of the screen: on a screen 800 high, y 100 becomes
  // 700.
  if (const std::optional<Vec2> point = ParsePoint(place, ScreenSize())) return {point->x, ScreenSize().y - point->y};
  const std::vector<Sighting> found = FindVisible(Unquote(place));
  if (found.empty()) throw ScriptError(fmt::format("{} is not visible", place));
  return found.front().area.Center();
}

void Driver::CheckForErrors() {
  // Empties the list even when the driver is not strict, so an error is held against one line
  // only. Uncaught exceptions fail the script in either mode.
  const std::vector<std::string> errors = std::exchange(logged_errors_, {});
  if (UncaughtErrorCount() > 0) throw ScriptError("Something threw uncaught; see the log");
  if (options_.strict && !errors.empty()) throw ScriptError("An error was logged: " + errors.front());
}

// A later line on the same topic replaces the earlier one. It is only stored here, and runs before
// the game starts in the next process.
void Driver::KeepAcrossRestarts(std::string topic, std::string line) {
  handover_.kept_lines[std::move(topic)] = std::move(line);
}

void Driver::Restart(std::string first_line, std::string launch_line) {
  // The logged errors do not go into the handover, so they have to be checked before the process
  // is replaced. Die itself skips this, as a kill comes unwarned.
  CheckForErrors();
  Die(std::move(first_line), std::move(launch_line));
}

void Driver::SkipPast(std::string_view name) {
  // Searches forward only: a label above the current line is not found, and the script is used up
  // by then.
  while (const std::optional<ScriptLine> line = script_.Next()) {
    if (line->command == "label" && line->arguments == name) return;
  }
  throw ScriptError(fmt::format("There is no line label {}", name));
}

// Does not return. On success the new program takes the place of this one without any destructor
// running, so the game gets no chance to save or quit.
void Driver::Die(std::string first_line, std::string launch_line) {
  Handover next = handover_;
  ++next.restarts;
  next.lines_done = script_.LineNumber();
  next.now = EpochMilliseconds(game_.GetClock().Now());
  next.first_line = std::move(first_line);
  next.launch_line = std::move(launch_line);

  std::vector<std::string> arguments = options_.arguments;
  arguments.insert(arguments.begin() + 1, {"--handover", ToJson(next).dump()});
  std::vector<char*> pointers;
  // Taken only after the insertion, which may move the strings.
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);

  // Files that libraries left open would keep their locks in the new program.
  std::fflush(nullptr);
  // Marks the files instead of closing them at once, so they stay usable if execv fails. The three
  // standard streams carry over.
  close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
  execv("/proc/self/exe", pointers.data());
  throw std::system_error(errno, std::generic_category(), "Cannot restart");
}

}  // namespace tidemates::driver
