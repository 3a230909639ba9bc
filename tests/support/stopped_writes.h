// Stops a part of a test as a kill would, just before a chosen step of its file writes, so that the test can launch
// again from what the disk holds.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/base/files.h"

namespace tidemates {

// Plays `part` in a process of its own that ends just before its `stop_at`-th step of a write; gives how many steps
// it made when none stopped it, as with 0. The count comes back as the exit status, so it stays below 256.
inline int StoppedAtWrite(int stop_at, const std::function<void()>& part) {
  const pid_t child = fork();
  if (child == 0) {
    int step = 0;
    SetWriteHook([&](WriteStep, const Path&, std::size_t) {
      if (++step == stop_at) _exit(0);
      return true;
    });
    part();
    _exit(step);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WEXITSTATUS(status);
}

}  // namespace tidemates
