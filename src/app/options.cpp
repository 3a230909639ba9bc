/*
 * Declares the command line on a CLI11 parser and converts its text into Options. Declaring reads
 * no arguments: the callbacks hold references to the caller's options and write to them during the
 * parse, so the options must outlive it. Text that does not convert throws CLI::ValidationError,
 * which CLI11_PARSE in main turns into a message and an exit code.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include "engine/base/strings.h"

namespace tidemates {
namespace {

glm::ivec2 ParseSize(const std::string& text) {
  constexpr int kLongestSide = 8192;
  const std::vector<std::string> sides = Split(text, 'x');
  // Text without exactly two sides becomes (0, 0), and a side that is no number becomes 0, so
  // "720", "1x2x3" and "720xa" all fail the one range check below. Each side must lie between 1
  // and 8192.
  const glm::ivec2 size =
      sides.size() == 2 ? glm::ivec2(ParseInt(sides[0]).value_or(0), ParseInt(sides[1]).value_or(0)) : glm::ivec2(0);
  if (std::min(size.x, size.y) <= 0 || std::max(size.x, size.y) > kLongestSide) {
    throw CLI::ValidationError("--size", "expected a width and a height, such as 720x1280");
  }
  return size;
}

LogLevel ParseLogLevel(const std::string& text) {
  using enum LogLevel;
  static constexpr std::pair<std::string_view, LogLevel> kLevels[] = {
      {"debug", Debug}, {"info", Info}, {"warning", Warning}, {"error", Error}, {"off", Off}};
  for (const auto& [name, level] : kLevels) {
    // Case does not matter: "Warning" and "WARNING" both match "warning".
    if (EqualsIgnoreCase(name, text)) return level;
  }
  throw CLI::ValidationError("--log", "expected debug, info, warning, error or off");
}

}  // namespace

void DeclareOptions(CLI::App& command_line, Options& options) {
  // Returns the new option so that a caller can attach further rules to it, as --scene does.
  const auto declare = [&](const char* name, const char* value, const char* help,
                           std::function<void(const std::string&)> take) {
    return command_line.add_option_function<std::string>(name, take, help)->type_name(value);
  };
  PlatformSettings& platform = options.platform;

  // Made absolute at once, so a relative folder is resolved against the working directory of the
  // parse and a later change of directory does not move it.
  declare("--data", "DIR", "Where saves and downloads are kept (default: ~/.local/share/tidemates)",
          [&](const std::string& text) { platform.folders.root = std::filesystem::absolute(text); });
  declare("--server", "URL", "A running tidemates-server to use in place of the built-in one",
          [&](const std::string& text) { options.server = text; });
  declare("--link", "URL", "A deep link to open the game with",
          [&](const std::string& text) { platform.deep_link = text; });
  CLI::Option* dev = command_line.add_flag("--dev", platform.development_build, "Run as a development build");
  // Without --dev on the same command line, --scene is a parse error.
  declare("--scene", "NAME", "Open a tool scene", [&](const std::string& text) { options.scene = text; })->needs(dev);
  declare("--size", "WxH", "The size of the window", [&](const std::string& text) { platform.size = ParseSize(text); });
  declare("--log", "LEVEL", "Override the game's log filter: debug, info, warning, error or off",
          [&](const std::string& text) { options.log_level = ParseLogLevel(text); });
}

}  // namespace tidemates
