/*
 * Plays one script on several devices, each in a process of its own. Conduct starts a server and a
 * driver for each device, then waits for the drivers to end. The turn passes between the processes
 * through a small file, which holds the number of the script line that opens the block being
 * played. Conduct writes the first number, and from then on the drivers poll the file in
 * AwaitBlock and hand on in PassTo. When a driver fails, Conduct writes a failure word there
 * instead, which ends the waiting of the others.
 */
#include "driver/devices.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "driver/driver.h"
#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/strings.h"

namespace tidemates::driver {
namespace {

constexpr std::string_view kHeader = "# devices:";
constexpr std::string_view kServerHeader = "# server:";
constexpr const char* kFailed = "failed";
constexpr auto kPatience = std::chrono::minutes(10);

// A missing file reads as an empty turn, which equals no line number, so a waiting driver just
// polls on.
std::string ReadTurn() { return Trim(ReadFile(Turns::kFile).value_or("")); }

void WriteTurn(const std::string& turn) {
  if (!WriteFile(Turns::kFile, turn)) throw std::runtime_error("Cannot write the turn of the devices");
}

// The first argument is both the path of the program and its own name for itself. The pointers
// borrow the strings of `arguments`, which therefore have to outlive the call of posix_spawn.
pid_t Spawn(const std::vector<std::string>& arguments, const posix_spawn_file_actions_t* actions = nullptr) {
  std::vector<char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, arguments[0].c_str(), actions, nullptr, pointers.data(), environ) != 0) {
    throw std::runtime_error("Cannot start " + arguments[0]);
  }
  return child;
}

// The options of the server that the script's first lines give after "# server:".
std::vector<std::string> ServerOptions(const std::string& script) {
  std::ifstream stream(script);
  std::string line;
  // The search ends at the first line that does not start with "#", and an empty line ends it too.
  while (std::getline(stream, line) && line.starts_with("#")) {
    if (line.starts_with(kServerHeader)) return Split(Trim(line.substr(kServerHeader.size())), ' ', EmptyParts::Drop);
  }
  return {};
}

// The server on a free port of the loopback, and the address that it reports.
std::pair<pid_t, std::string> StartServer(const std::vector<std::string>& options) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("Cannot start the server");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  std::vector<std::string> arguments = {(ProgramFolder() / "tidemates-server").string(), "--data", "cloud", "--port",
                                        "0"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const pid_t server = Spawn(arguments, &actions);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to give up its own writing end. Otherwise the read below would not see the end
  // of the pipe when the server exits without a word, and would block for good.
  close(pipe_ends[1]);

  std::string line;
  char byte = 0;
  while (read(pipe_ends[0], &byte, 1) == 1 && byte != '\n') line += byte;
  close(pipe_ends[0]);
  const size_t address = line.find("http://");
  if (address == line.npos) {
    kill(server, SIGTERM);
    throw std::runtime_error("The server did not start: " + line);
  }
  return {server, line.substr(address)};
}

}  // namespace

std::optional<std::vector<std::string>> ScriptDevices(const std::string& script) {
  if (script == "-") return std::nullopt;
  std::ifstream stream(script);
  std::string line;
  while (std::getline(stream, line) && line.starts_with("#")) {
    // A header without names gives an empty list rather than nothing, and Conduct refuses that
    // list.
    if (line.starts_with(kHeader)) return Split(Trim(line.substr(kHeader.size())), ' ', EmptyParts::Drop);
  }
  return std::nullopt;
}

int Conduct(const DriverOptions& options, const std::vector<std::string>& devices) {
  if (devices.empty()) throw ScriptError("Name the devices");
  const std::optional<int> first = [&]() -> std::optional<int> {
    std::ifstream stream(options.script);
    std::string text;
    for (int number = 1; std::getline(stream, text); ++number) {
      if (const std::optional<ScriptLine> line = ScriptLine::Parse(text)) {
        return line->command == "device" ? std::optional(number) : std::nullopt;
      }
    }
    return std::nullopt;
  }();
  if (!first) throw ScriptError("The first line of a script of several devices is `device NAME`");
  // Has to come before the first driver starts, since a turn left in the file by an earlier run
  // could let a device in too soon.
  WriteTurn(std::to_string(*first));

  const auto [server, address] = StartServer(ServerOptions(options.script));
  std::vector<pid_t> drivers;
  for (const std::string& device : devices) {
    std::vector<std::string> arguments = {options.arguments[0], "--data", device,    "--device", device,
                                          "--server",           address,  "--cloud", "cloud"};
    // The server keeps the real time, and so the devices start at it, unless the script's options say otherwise.
    if (std::ranges::find(options.arguments, "--now") == options.arguments.end()) {
      arguments.insert(arguments.end(), {"--now", std::to_string(EpochSeconds(DeviceClock().Now()))});
    }
    // The rest of the caller's options go to each driver, except `--data` and its value: the
    // device's name is already its data folder.
    for (size_t index = 1; index < options.arguments.size(); ++index) {
      if (options.arguments[index] == "--data") {
        ++index;
      } else {
        arguments.push_back(options.arguments[index]);
      }
    }
    drivers.push_back(Spawn(arguments));
  }

  bool failed = false;
  for (size_t left = drivers.size(); left > 0; --left) {
    int status = 0;
    const pid_t ended = wait(&status);
    // The server is a child as well, and wait may report it. Its end must not count as a driver's,
    // so the step of the loop is undone: with two drivers running, `left` goes from 2 to 3 and
    // back to 2.
    if (std::ranges::find(drivers, ended) == drivers.end()) {
      ++left;
      continue;
    }
    // A driver ended by a signal counts as failed, too. One that restarts through execv keeps its
    // process id and so does not show up here.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      // The others would wait for a turn that never comes.
      if (!failed) WriteTurn(kFailed);
      failed = true;
    }
  }
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  return failed ? EXIT_FAILURE : EXIT_SUCCESS;
}

void Turns::AwaitBlock(int line) {
  const std::string mine = std::to_string(line);
  // Measured on the steady clock, so that a change of the system's time neither cuts the wait
  // short nor stretches it. Each block waited for gets the full patience.
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  for (std::string turn = ReadTurn(); turn != mine; turn = ReadTurn()) {
    if (turn == kFailed) throw ScriptError("Another device failed");
    if (std::chrono::steady_clock::now() > deadline) throw ScriptError("The other devices took too long");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void Turns::PassTo(int line) { WriteTurn(std::to_string(line)); }

}  // namespace tidemates::driver
