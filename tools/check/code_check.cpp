#include <fmt/format.h>

#include <algorithm>

#include "engine/base/files.h"
#include "tools/check/content_check.h"

namespace tidemates::check {
namespace {

namespace fs = std::filesystem;

// The calls whose arguments, by position from 0, are text keys where a literal stands.
struct KeyedCall {
  std::string_view name;
  int keyedArguments;
};
constexpr KeyedCall kKeyedCalls[] = {{"App::T(", 1}, {"PopupInfo::Show(", 2}, {"PopupQuestion::Show(", 2}};

struct Literal {
  std::string text;
  std::size_t at;
};

// The literals that stand as a whole among the first `count` arguments of the call whose "(" is at `open`: alone, or
// as a branch of "?:". One joined to others by "+", or inside another call, is not a key as it stands.
std::vector<Literal> KeysOfCall(std::string_view code, std::size_t open, int count) {
  std::vector<Literal> keys, argument;
  bool joined = false;
  int depth = 0, index = 0;
  const auto end_argument = [&] {
    if (!joined && index < count) std::ranges::move(argument, std::back_inserter(keys));
    argument.clear();
    joined = false;
    ++index;
  };
  for (std::size_t at = open + 1; at < code.size(); ++at) {
    const char c = code[at];
    if (c == '"') {
      const std::size_t start = at;
      std::string text;
      for (++at; at < code.size() && code[at] != '"'; ++at) {
        if (code[at] == '\\' && at + 1 < code.size()) ++at;
        text += code[at];
      }
      if (depth == 0) argument.push_back({std::move(text), start});
    } else if (c == '(' || c == '{' || c == '[') {
      ++depth;
    } else if ((c == ')' || c == '}' || c == ']') && depth-- == 0) {
      end_argument();
      break;
    } else if (depth == 0 && c == ',') {
      end_argument();
    } else if (depth == 0 && c == '+') {
      joined = true;
    }
  }
  return keys;
}

}  // namespace

Faults CheckCodeTexts(const Path& sources) {
  const std::set<std::string> text_keys = TextKeys();
  std::vector<Path> files;
  for (const Path& file : fs::recursive_directory_iterator(sources)) {
    if (file.extension() == ".cpp" || file.extension() == ".h") files.push_back(file);
  }
  std::ranges::sort(files);
  Faults faults;
  for (const Path& file : files) {
    const std::string code = ReadFile(file).value_or("");
    for (const KeyedCall& call : kKeyedCalls) {
      for (std::size_t at = code.find(call.name); at != std::string::npos; at = code.find(call.name, at + 1)) {
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(code[at - 1])) || code[at - 1] == '_')) continue;
        for (const Literal& key : KeysOfCall(code, at + call.name.size() - 1, call.keyedArguments)) {
          if (key.text.empty() || text_keys.contains(key.text)) continue;
          faults.push_back(fmt::format("{}:{}: there is no text key '{}' in content/texts, which {}) looks up",
                                       file.string(), LineAt(code, key.at), key.text, call.name));
        }
      }
    }
  }
  return faults;
}

}  // namespace tidemates::check
