/*
 * `Write` is where lines from the `Writer` objects arrive: it filters for the console and then
 * tells the listeners regardless of the level. All settings live in one `State`, made at first
 * use.
 */
#include "engine/base/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <vector>

namespace tidemates::Log {
namespace {

struct State {
  spdlog::logger console{"tidemates", std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
  LogLevel level = LogLevel::Info;
  std::optional<LogLevel> override_level;
  std::vector<std::function<void(LogLevel, std::string_view)>> listeners;

  State() {
    console.set_pattern("%T.%e %^%-7l%$ %v");
    // Lets everything through, so that `Write` alone decides what is dropped.
    console.set_level(spdlog::level::trace);
  }
};

// Never destroyed: destructors of other statics may still log.
State& TheLog() {
  static State& state = *new State;
  return state;
}

}  // namespace

void Write(LogLevel level, std::string_view message) {
  // Indexed by `LogLevel`, so the order must follow that enum.
  constexpr spdlog::level::level_enum kLevels[] = {spdlog::level::debug, spdlog::level::info, spdlog::level::warn,
                                                   spdlog::level::err, spdlog::level::off};
  State& log = TheLog();
  // An override, while set, hides later calls of `SetLevel`, though their level is still stored.
  if (level >= log.override_level.value_or(log.level)) log.console.log(kLevels[static_cast<int>(level)], message);
  for (const auto& listener : log.listeners) listener(level, message);
}

void SetLevel(LogLevel level) { TheLog().level = level; }

void OverrideLevel(std::optional<LogLevel> level) { TheLog().override_level = level; }

void AddListener(std::function<void(LogLevel, std::string_view)> listener) {
  TheLog().listeners.push_back(std::move(listener));
}

}  // namespace tidemates::Log
