// The game's command line, which the test driver shares.
#pragma once

#include <optional>
#include <string>

#include "engine/base/log.h"
#include "engine/platform/platform.h"

namespace CLI {
class App;
}

namespace tidemates {

struct Options {
  // An empty data folder means the user's own.
  PlatformSettings platform;
  // Empty means the local backend, inside this process.
  std::string server;
  // A tool scene to open in place of the launch scene.
  std::string scene;
  std::optional<LogLevel> log_level;
};

// `options` is filled when `command_line` is parsed.
void DeclareOptions(CLI::App& command_line, Options& options);

}  // namespace tidemates
