/*
 * Reads the tags of a text with a stack of open names and returns the first fault it meets. The
 * table check runs this over the VALUE of every row in the CSV files of a folder, and puts file,
 * line and key before the reason. The story check uses the same reader for lines of dialogue.
 */
#include <fmt/format.h>

#include <cctype>

#include "engine/base/csv.h"
#include "engine/base/strings.h"
#include "engine/text/rich_text.h"
#include "tools/check/content_check.h"

namespace tidemates::check {
namespace {

constexpr std::string_view kTags = "the tags are <b>, <i>, <size=...>, <color=...> and <br>";

// A relative size is tried on the smallest text that the game draws.
constexpr float kSmallestText = 20;

// Expects the name in lower case, as MarkupFault passes it.
bool IsTagName(std::string_view name) {
  return name == "b" || name == "i" || name == "size" || name == "color" || name == "br";
}

}  // namespace

std::optional<std::string> MarkupFault(std::string_view text) {
  std::vector<std::string> open;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    const bool closing = at + 1 < text.size() && text[at + 1] == '/';
    // `closing` counts as 0 or 1 here, so the name starts after "<" or after "</": "</Size>" gives
    // "size".
    std::size_t end = at + 1 + closing;
    while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
    const std::string name = ToLower(text.substr(at + 1 + closing, end - at - 1 - closing));
    const std::size_t last = text.find('>', end);
    // "<3" or "a < b" is text.
    if (name.empty() || last == std::string_view::npos ||
        text.substr(end, last - end).find('<') != std::string_view::npos) {
      // Another "<" before the ">" also makes this one text: in "a < <b>" the first is passed over
      // and the second is read as a tag.
      continue;
    }
    const std::string_view tag = text.substr(at, last - at + 1);
    if (!IsTagName(name)) return fmt::format("'{}' is no tag, and shows as it stands: {}", tag, kTags);
    // A break holds no text, so it does not go on the stack.
    if (name == "br") continue;
    // The tag goes in without its angle brackets, but with the slash of a closing one.
    if (!IsDrawnTag(tag.substr(1, tag.size() - 2), kSmallestText)) {
      return fmt::format(
          "'{}' is no tag that the text can draw, and shows as it stands: <color=...> takes a name such as red or "
          "#rrggbb, and <size=...> a size such as 32, +4, -4 or 120%",
          tag);
    }
    if (!closing) {
      open.push_back(name);
    } else if (open.empty()) {
      return fmt::format("'{}' closes no tag: remove it, or open '<{}>' before it", tag, name);
    } else if (open.back() != name) {
      return fmt::format("'{}' closes '<{}>', which was opened after '<{}>': close tags in the reverse order", tag,
                         open.back(), name);
    } else {
      open.pop_back();
    }
  }
  if (open.empty()) return std::nullopt;
  // With several tags left open, only the innermost is named.
  return fmt::format("'<{}>' is never closed, so it runs to the end: add '</{}>'", open.back(), open.back());
}

Faults CheckTextMarkup(const Path& texts) {
  Faults faults;
  for (const Path& file : std::filesystem::directory_iterator(texts)) {
    if (file.extension() != ".csv") continue;
    const std::string text = ReadFile(file).value_or("");
    const CsvTable table = CsvTable::Parse(text);
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
      const std::string key(table.Field(row, "KEY"));
      const auto fault = MarkupFault(table.Field(row, "VALUE"));
      if (!fault) continue;
      // Looking from a line break to the comma finds the key only as the first field of a row, not
      // within another text. The 1 added below steps over that break.
      const std::size_t at = text.find('\n' + key + ',');
      faults.push_back(fmt::format("{}:{}: the text '{}': {}", file.string(),
                                   at == std::string::npos ? 1 : LineAt(text, at + 1), key, *fault));
    }
  }
  return faults;
}

}  // namespace tidemates::check
