/*
 * Walks raw JSON text once, without building a tree, and reports a key that comes back within the
 * same object. A stack holds the keys seen in each object still open, and a flag tells whether the
 * next string is a key or a value. The directory walk feeds it the JSON files and gathers what it
 * finds.
 */
#include <fmt/format.h>

#include <optional>
#include <set>

#include "tools/check/content_check.h"

namespace tidemates::check {

// The parser keeps the last of two equal keys and says nothing, so the first is lost without a word.
Faults DuplicateJsonKeys(const std::string& file, std::string_view text) {
  Faults faults;
  std::vector<std::optional<std::set<std::string>>> open;  // The keys of each object around; none for an array.
  bool key_next = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    switch (text[at]) {
      case '{':
        open.emplace_back(std::set<std::string>());
        key_next = true;
        break;
      case '[':
        open.emplace_back();
        // An array still takes a place on the stack, so that its closing bracket does not drop the
        // keys of the object around it.
        key_next = false;
        break;
      case '}':
      case ']':
        if (!open.empty()) open.pop_back();
        key_next = false;
        break;
      case ',':
        // A comma in an array leads to a value, so only one directly inside an object makes the
        // next string a key.
        key_next = !open.empty() && open.back().has_value();
        break;
      case '"': {
        // An escape is stepped over as two characters, so an escaped quote does not end the
        // string.
        std::size_t end = at + 1;
        while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
        const std::string key(text.substr(at + 1, end - at - 1));
        if (key_next && !open.empty() && open.back() && !open.back()->insert(key).second) {
          faults.push_back(
              fmt::format("{}:{}: the key \"{}\" stands twice in one object, and only its last value is "
                          "read: remove or rename one",
                          file, LineAt(text, at), key));
        }
        key_next = false;
        at = end;
        break;
      }
      default:
        break;
    }
  }
  return faults;
}

Faults CheckJsonKeys(const Path& content) {
  Faults faults;
  for (const Path& file : std::filesystem::recursive_directory_iterator(content)) {
    if (file.extension() != ".json") continue;
    std::ranges::move(DuplicateJsonKeys(file.string(), ReadFile(file).value_or("")), std::back_inserter(faults));
  }
  return faults;
}

}  // namespace tidemates::check
