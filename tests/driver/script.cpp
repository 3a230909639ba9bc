/*
 * Reads a play script line by line from a file or standard input, and turns words of it into
 * numbers, switches and points. `Script::Next` pulls raw lines through `ReadLine`, which counts
 * them, and `ScriptLine::Parse` drops blanks and comments and splits off the command. The helpers
 * return views into the text they are given, so that text has to outlive them.
 */
#include "driver/script.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tidemates::driver {
namespace {

constexpr std::string_view kBlanks = " \t\r";

// For text of blanks alone both searches find nothing: the first is capped at the size, and the
// second, npos + 1, wraps to 0, so the result is empty.
std::string_view Strip(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

std::optional<double> ToNumber(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // `from_chars` stops at the first character it can't use, so the end is compared to refuse
  // "12px"; it also accepts "inf" and "nan", which the last test refuses.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) return std::nullopt;
  return number;
}

// A percentage is taken of `whole`: "25%" of 720 is 180. Other text is read as pixels.
std::optional<double> ToPixels(std::string_view text, float whole) {
  if (!text.ends_with('%')) return ToNumber(text);
  const std::optional<double> percent = ToNumber(text.substr(0, text.size() - 1));
  return percent ? std::optional(*percent / 100 * whole) : std::nullopt;
}

}  // namespace

std::optional<ScriptLine> ScriptLine::Parse(std::string_view text) {
  text = Strip(text);
  if (text.empty() || text.starts_with('#')) return std::nullopt;
  const std::string_view command = TakeWord(text);
  return ScriptLine{std::string(command), std::string(text)};
}

Script::Script(const std::filesystem::path& path, int lines_done)
    : descriptor_(path == "-" ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  // A directory can be opened for reading, so it has to be refused separately.
  if (descriptor_ < 0 || std::filesystem::is_directory(path)) throw ScriptError("Cannot read " + path.string());
  // The earlier process took its lines out of the pipe, so only the count is carried over. A file
  // is opened anew at its start and has to be read up to the same line; blank lines and comments
  // count too.
  if (descriptor_ == STDIN_FILENO) line_number_ = lines_done;
  while (line_number_ < lines_done && ReadLine()) {
  }
}

Script::~Script() {
  if (descriptor_ != STDIN_FILENO) close(descriptor_);
}

std::optional<ScriptLine> Script::Next() {
  while (const std::optional<std::string> text = ReadLine()) {
    if (std::optional<ScriptLine> line = ScriptLine::Parse(*text)) return line;
  }
  return std::nullopt;
}

// A byte at a time: what is not read yet has to stay in the pipe for the process that follows a restart.
std::optional<std::string> Script::ReadLine() {
  std::string text;
  char byte = 0;
  while (read(descriptor_, &byte, 1) == 1 && byte != '\n') text += byte;
  // An empty line ends in a newline and is returned as empty text; only the end of the input, or a
  // failed read, gives nothing. A last line without a newline still counts.
  if (text.empty() && byte != '\n') return std::nullopt;
  ++line_number_;
  return text;
}

// Expects no leading blanks, or the word is empty. "tap  @Ok" gives "tap" and leaves "@Ok".
std::string_view TakeWord(std::string_view& arguments) {
  const std::string_view word = arguments.substr(0, arguments.find_first_of(kBlanks));
  arguments = Strip(arguments.substr(word.size()));
  return word;
}

std::string_view Unquote(std::string_view text) {
  // The size is tested so that a lone quote isn't taken for both ends.
  const bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
  return quoted ? text.substr(1, text.size() - 2) : text;
}

double ParseNumber(std::string_view text) {
  const std::optional<double> number = ToNumber(text);
  if (!number) throw ScriptError("\"" + std::string(text) + "\" is not a number");
  return *number;
}

bool ParseSwitch(std::string_view text) {
  if (text != "on" && text != "off") throw ScriptError("Expected on or off");
  return text == "on";
}

// Each axis has its own unit: "50%,640" on a screen of 720 by 1280 is (360, 640). A blank beside
// the comma makes the text no point.
std::optional<glm::vec2> ParsePoint(std::string_view text, glm::vec2 screen) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<double> x = ToPixels(text.substr(0, comma), screen.x);
  const std::optional<double> y = ToPixels(text.substr(comma + 1), screen.y);
  return x && y ? std::optional(glm::vec2(*x, *y)) : std::nullopt;
}

}  // namespace tidemates::driver
