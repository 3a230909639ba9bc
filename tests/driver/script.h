// Reading a play script: one command a line, and the few kinds of argument that commands share.
#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tidemates::driver {

// A line that is wrong, or that did not hold.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptLine {
  // Nothing for an empty line or a comment.
  static std::optional<ScriptLine> Parse(std::string_view text);

  std::string command;
  std::string arguments;
};

class Script {
 public:
  // "-" is standard input. `lines_done` were played by an earlier process.
  Script(const std::filesystem::path& path, int lines_done);
  ~Script();
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  std::optional<ScriptLine> Next();
  int LineNumber() const { return line_number_; }

 private:
  std::optional<std::string> ReadLine();

  int descriptor_;
  int line_number_ = 0;
};

// Removes the first word from `arguments` and returns it.
std::string_view TakeWord(std::string_view& arguments);
// Drops one pair of double quotes around the text, if it has them.
std::string_view Unquote(std::string_view text);
// Throws unless the whole text is a finite number.
double ParseNumber(std::string_view text);
// Throws unless the text is "on" or "off".
bool ParseSwitch(std::string_view text);
// "360,640" in pixels or "50%,50%" of `screen`, from the top-left corner as in a screenshot. Nothing for other text.
std::optional<glm::vec2> ParsePoint(std::string_view text, glm::vec2 screen);

}  // namespace tidemates::driver
