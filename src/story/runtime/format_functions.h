// The functions that choose a wording inside a line:
//   [select "tea" tea="a cup" cake="a slice"]   [plural "3" one="% vote" other="% votes"]   [ordinal "2" two="%nd"]
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "story/runtime/errors.h"

namespace tidemates::Tessel {

// What an unescaped percent sign becomes in a parsed text.
inline constexpr std::string_view FormatFunctionValuePlaceholder = "<VALUE PLACEHOLDER>";

// A line whose functions cannot be read or applied. It carries the line, which can still be shown as it stands.
struct FormatError : InvalidArgument {
  FormatError(const std::string& message, std::string_view unexpanded) : InvalidArgument(message), line(unexpanded) {}
  std::string line;
};

struct ParsedFormatFunction {
  std::string functionName;
  std::string value;
  std::map<std::string, std::string, std::less<>> data;
  std::size_t begin = 0, end = 0;  // Its place in the line, brackets included.
};

std::vector<ParsedFormatFunction> ParseFormatFunctions(std::string_view input);
// `locale_code` picks the plural rules; under an unknown one every number is "other".
std::string ExpandFormatFunctions(std::string input, const std::string& locale_code);

}  // namespace tidemates::Tessel
