// The process's log. One argument is written as it stands; more make it a fmt format.
#pragma once

#include <fmt/core.h>

#include <functional>
#include <optional>
#include <string_view>

namespace tidemates {

enum class LogLevel { Debug, Info, Warning, Error, Off };

namespace Log {

void Write(LogLevel level, std::string_view message);

// Lines below `level` are dropped.
void SetLevel(LogLevel level);
// Wins over `SetLevel` for the rest of the run; for the command line.
void OverrideLevel(std::optional<LogLevel> level);

// Hears every line, dropped ones too, for the rest of the run.
void AddListener(std::function<void(LogLevel, std::string_view)> listener);

template <LogLevel kLevel>
struct Writer {
  void operator()(std::string_view message) const { Write(kLevel, message); }

  template <class First, class... Rest>
  void operator()(fmt::format_string<const First&, const Rest&...> format, const First& first,
                  const Rest&... rest) const {
    Write(kLevel, fmt::format(format, first, rest...));
  }
};

inline constexpr Writer<LogLevel::Debug> Debug;
inline constexpr Writer<LogLevel::Info> Info;
inline constexpr Writer<LogLevel::Warning> Warning;
inline constexpr Writer<LogLevel::Error> Error;

}  // namespace Log
}  // namespace tidemates
