/*
 * Turns the source of a line, an option or a command into a Wording. One scan moves the
 * expressions in braces into code and leaves numbered placeholders. Lines and options then pass
 * the checks for shown text before their own colon rules apply, while commands stop after the
 * scan.
 */
#include "tools/story/wording.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/base/strings.h"
#include "story/runtime/format_functions.h"

namespace tidemates::script {
namespace {

// Counts occurrences, so one variable shown twice takes two places. The message of the Mistake
// spells the number out and must change with it.
constexpr int kMaxVariablesInText = 10;
// Stands for a colon in the body of a line, which keeps it apart from the header's; the terminal's
// TextOf turns it back.
constexpr std::string_view kColonMark = "(MC)";

// The game fills in "{$x}" itself as it shows a text, which is too late for a format function and never for a command.
enum class Variables { StayInText, AreSubstituted };

// With StayInText, "Hi {$name}, {1 + 2}" gives the text "Hi {$name}, {0}", code for the sum and
// one substitution. Inside a format function's brackets "{$name}" is compiled as well.
Wording ExtractExpressions(std::string_view source, Variables variables) {
  Wording wording;
  int kept_variables = 0;
  bool in_function = false;
  bool in_quotes = false;
  for (std::size_t at = 0; at < source.size(); ++at) {
    const char c = source[at];
    if (c == '}') throw Mistake("'}' without '{'");
    if (c != '{') {
      wording.text += c;
      // Copies the character after a backslash unexamined, so an escaped quote does not end the
      // string.
      if (in_quotes && c == '\\' && at + 1 < source.size()) wording.text += source[++at];
      if (in_function && c == '"') in_quotes = !in_quotes;
      if (!in_quotes && (c == '[' || c == ']')) in_function = c == '[';
      continue;
    }

    // The first '}' closes the expression, even one inside a string.
    const std::size_t close = source.find('}', at);
    if (close == std::string_view::npos) throw Mistake("'{' without '}'");
    const std::string expression = Trim(source.substr(at + 1, close - at - 1));
    at = close;
    if (variables == Variables::StayInText && !in_function && IsVariable(expression)) {
      if (++kept_variables > kMaxVariablesInText) throw Mistake("a text shows at most 10 variables");
      wording.text += '{' + expression + '}';
      wording.shownVariables.push_back(expression);
    } else {
      std::ranges::move(CompileExpression(expression), std::back_inserter(wording.code));
      wording.text += fmt::format("{{{}}}", wording.substitutions++);
    }
  }
  return wording;
}

// A variable outside braces would show its name; "$$" parts the texts for either gender.
void CheckBareVariables(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '{') at = std::min(text.find('}', at), text.size() - 1);
    if (text[at] != '$') continue;
    if (at + 1 < text.size() && text[at + 1] == '$') {
      ++at;
      continue;
    }
    std::size_t end = at + 1;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) != 0 || text[end] == '_')) ++end;
    const std::string_view name = text.substr(at, end - at);
    if (IsVariable(name)) {
      throw Mistake(fmt::format("'{}' would show as it stands: write it in braces, {{{}}}", name, name));
    }
  }
}

Wording CompileShownText(std::string_view source) {
  Wording wording = ExtractExpressions(source, Variables::StayInText);
  CheckBareVariables(wording.text);
  try {
    // Called only for its errors; the result is dropped.
    Tessel::ParseFormatFunctions(wording.text);
  } catch (const Tessel::FormatError& error) {
    throw Mistake(error.what());
  }
  return wording;
}

// With its colon; 0 for a narrator's line.
std::size_t HeaderLength(std::string_view text) {
  // Needs a non-empty text. "Ann: Hi: there" has its first space or colon at 3, so the header
  // length is 4 and the line becomes "Ann: Hi(MC) there". In "Wait for it: now" a space comes
  // first, which gives 0.
  const std::size_t colon = text.find(": ");
  const bool starts_as_key = text.starts_with('{') || std::isalpha(static_cast<unsigned char>(text.front())) != 0;
  return colon != std::string_view::npos && starts_as_key && text.find_first_of(" :") == colon ? colon + 1 : 0;
}

}  // namespace

Wording CompileLine(std::string_view source) {
  if (source.empty()) throw Mistake("a line needs a text");
  Wording wording = CompileShownText(source);
  const std::size_t header = HeaderLength(wording.text);
  wording.text = wording.text.substr(0, header) + ReplaceAll(wording.text.substr(header), ":", kColonMark);
  return wording;
}

Wording CompileOptionText(std::string_view source) {
  if (source.empty()) throw Mistake("an option needs a text");
  Wording wording = CompileShownText(source);
  // Each variant may have its own header: "Ann: Yes$$Bob: Yes" passes with one colon on either
  // side.
  for (const std::string& variant : Split(wording.text, "$$")) {
    if (std::ranges::count(variant, ':') > 1 || Contains(variant, kColonMark)) {
      throw Mistake("an option holds no colon but its header's");
    }
  }
  return wording;
}

// Bare variables are left alone here, since a command such as "default" needs the name, not the
// value.
Wording CompileCommandText(std::string_view source) { return ExtractExpressions(source, Variables::AreSubstituted); }

}  // namespace tidemates::script
