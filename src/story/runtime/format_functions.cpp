/*
 * Replaces the bracketed functions in a line by the wording that fits their value. FunctionReader
 * parses one function from its opening bracket, ParseFormatFunctions collects them from left to
 * right, and ExpandFormatFunctions joins the chosen texts with the plain stretches between them.
 * Malformed functions and plural values that are no numbers throw FormatError with the whole line,
 * whereas a missing key only yields a visible note in the output.
 */
#include "story/runtime/format_functions.h"

#include <fmt/format.h>
#include <unicode/plurrule.h>

#include <memory>

#include "engine/base/strings.h"
#include "story/runtime/text.h"

namespace tidemates::Tessel {
namespace {

// Bytes above ASCII count as letters, so that a key may be a word of any script.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (c & 0x80) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads with a single cursor, at_, that only moves forward. Spaces are skipped before each name,
// string and expected sign, but not inside a name or string.
class FunctionReader {
 public:
  FunctionReader(std::string_view line, std::size_t bracket) : line_(line), at_(bracket) {}

  ParsedFormatFunction Read() {
    ParsedFormatFunction function;
    // The cursor must stand on the opening bracket, which becomes begin; end is later set just
    // past the closing one.
    function.begin = at_++;
    const std::string& name = function.functionName = ReadIdentifier();
    if (name != "select" && name != "plural" && name != "ordinal") {
      Fail(fmt::format(R"(Invalid formatting function {} in line "{}")", name, line_));
    }
    function.value = ReadText();
    // The first character after a text that cannot start a key ends the loop, and must then be the
    // closing bracket. A function without any keys is accepted.
    while (IsLetter(PeekPastSpace())) {
      const std::string key = ReadIdentifier();
      Expect('=');
      if (!function.data.emplace(key, ReadText()).second) {
        Fail(fmt::format(R"(Duplicate value '{}' in format function inside line "{}")", key, line_));
      }
    }
    Expect(']');
    function.end = at_;
    return function;
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const { throw FormatError(message, line_); }

  char Peek() const {
    // Since every read goes through here, the loops below need no end check of their own: an
    // unclosed string or function ends in this throw.
    if (at_ >= line_.size()) Fail(fmt::format(R"(Unexpected end of line inside a format function in line "{})", line_));
    return line_[at_];
  }

  char Take() {
    const char c = Peek();
    ++at_;
    return c;
  }

  char PeekPastSpace() {
    while (IsSpace(Peek())) ++at_;
    return Peek();
  }

  void Expect(char wanted) {
    if (PeekPastSpace() != wanted)
      Fail(fmt::format(R"(Expected a {} inside a format function in line "{}")", wanted, line_));
    ++at_;
  }

  std::string ReadIdentifier() {
    if (!IsLetter(PeekPastSpace())) {
      Fail(fmt::format(R"(Expected an identifier inside a format function in line "{})", line_));
    }
    std::string identifier;
    while (IsLetter(Peek()) || IsDigit(Peek())) identifier += Take();
    return identifier;
  }

  // Turns each bare percent sign into the placeholder, so that an escaped one can stay a plain
  // percent sign until the value is filled in. "% of 5\%" becomes the placeholder followed by " of
  // 5%".
  std::string ReadText() {
    if (PeekPastSpace() != '"') Fail(fmt::format("Expected a string inside a format function in line {}", line_));
    ++at_;
    std::string text;
    // A backslash keeps a following quote, percent sign or backslash. Before any other character
    // both are dropped, including the UTF-8 continuation bytes (top bits 10), so that no broken
    // character remains.
    for (char c = Take(); c != '"'; c = Take()) {
      if (c == '%') {
        text += FormatFunctionValuePlaceholder;
      } else if (c != '\\') {
        text += c;
      } else if (const char escaped = Take(); escaped == '"' || escaped == '%' || escaped == '\\') {
        text += escaped;
      } else {
        while ((Peek() & 0xC0) == 0x80) ++at_;  // The rest of the dropped character.
      }
    }
    return text;
  }

  std::string_view line_;
  std::size_t at_;
};

// Returns the ICU keyword for the number, which serves as the key into the function's data. In
// English, cardinal 1 gives "one" and 3 gives "other", while ordinal 2 gives "two".
std::string PluralCategory(double number, const std::string& locale_code, UPluralType type) {
  static std::map<std::pair<std::string, UPluralType>, std::unique_ptr<icu::PluralRules>> known_rules;
  // Rules are kept per locale and type for the life of the process. A failed lookup stays as a
  // null entry, so it is not tried again.
  auto [entry, is_new] = known_rules.try_emplace({locale_code, type});
  if (is_new) {
    UErrorCode status = U_ZERO_ERROR;
    entry->second.reset(icu::PluralRules::forLocale(icu::Locale(locale_code.c_str()), type, status));
    if (U_FAILURE(status)) entry->second.reset();
  }
  if (!entry->second) return "other";
  std::string category;
  return entry->second->select(number).toUTF8String(category);
}

// For select the value is itself the key. The other two need a number: plural "3" under English
// rules looks for the key "other".
std::string ChooseKey(const ParsedFormatFunction& function, std::string_view input, const std::string& locale_code) {
  if (function.functionName == "select") return function.value;
  const std::optional<double> number = ParseNumber(function.value);
  if (!number) {
    throw FormatError(fmt::format("Error while pluralising line '{}': '{}' is not a number", input, function.value),
                      input);
  }
  return PluralCategory(*number, locale_code,
                        function.functionName == "plural" ? UPLURAL_TYPE_CARDINAL : UPLURAL_TYPE_ORDINAL);
}

}  // namespace

std::vector<ParsedFormatFunction> ParseFormatFunctions(std::string_view input) {
  std::vector<ParsedFormatFunction> functions;
  // The search resumes after the whole function, so a bracket inside a quoted text starts no new
  // one. Any bracket outside a function must begin a valid one, or the line fails.
  for (auto at = input.find('['); at != std::string_view::npos; at = input.find('[', functions.back().end)) {
    functions.push_back(FunctionReader(input, at).Read());
  }
  return functions;
}

std::string ExpandFormatFunctions(std::string input, const std::string& locale_code) {
  const std::vector<ParsedFormatFunction> functions = ParseFormatFunctions(input);
  if (functions.empty()) return input;

  std::string output;
  // The end of the input already dealt with. For A [select "x" x="b"] c the function spans 2 to
  // 20: "A " is copied, "b" is added, and the tail from 20 on gives "A b c".
  std::size_t copied = 0;
  for (const ParsedFormatFunction& function : functions) {
    output.append(input, copied, function.begin - copied);
    // Only the texts written in the function are searched; there is no fallback to "other" when
    // the chosen category is absent.
    const auto chosen = function.data.find(ChooseKey(function, input, locale_code));
    output += chosen == function.data.end()
                  ? "<no replacement for " + function.value + ">"
                  : ReplaceAll(chosen->second, FormatFunctionValuePlaceholder, function.value);
    copied = function.end;
  }
  return output.append(input, copied);
}

}  // namespace tidemates::Tessel
