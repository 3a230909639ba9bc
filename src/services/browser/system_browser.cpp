#include "services/browser/system_browser.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "engine/async/routines.h"
#include "engine/base/log.h"

namespace tidemates::services {
namespace {

Routine CR_Reap(pid_t child) {
  while (waitpid(child, nullptr, WNOHANG) == 0) co_await WaitRealtime(1s);
}

}  // namespace

void SystemBrowser::Launch(const std::string& address) {
  std::string program = "xdg-open";
  std::string argument = address;
  char* const arguments[] = {program.data(), argument.data(), nullptr};
  // The browser outlives the game and must not hold on to its files, least of all the data folder's lock.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  pid_t child = 0;
  const int error = posix_spawnp(&child, program.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return Log::Warning("Cannot open {}: {}: {}", address, program, std::strerror(error));
  StartRoutine(this, CR_Reap(child));
}

}  // namespace tidemates::services
