#include <fmt/ranges.h>

#include <set>

#include "engine/base/files.h"
#include "engine/net/typed_fields.h"
#include "server/backend.h"

namespace tidemates::server {
namespace {

std::string ValueOrFile(const std::string& word) {
  if (!word.starts_with('@')) return word;
  std::optional<std::string> text = ReadFile(word.substr(1));
  if (!text) throw std::invalid_argument("cannot read " + word.substr(1));
  return *std::move(text);
}

// The node of the tree that `path` names, up to the key that holds `text`; the whole path when only its value does.
std::string NodeNaming(std::string_view path, std::string_view text) {
  if (path.starts_with('/')) path.remove_prefix(1);
  const size_t at = path.find(text);
  if (at == path.npos) return std::string(path);
  const size_t end = path.find('/', at + text.size());
  return std::string(path.substr(0, end));
}

}  // namespace

// Of every table: a row of the tree as the node whose key holds the text, a document as its path, any other row as
// its table and the column that holds it. Each place once, in order.
std::string Backend::Mentions(std::string_view text) {
  if (text.empty()) throw std::invalid_argument("mentions of what?");
  std::set<std::string> places;
  for (const Sqlite::Row& table : db_.Run("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
    const std::vector<Sqlite::Row> columns = db_.Run("SELECT name FROM pragma_table_info(?)", {table[0]});
    const std::string select = fmt::format("SELECT * FROM \"{}\"", table[0]);
    db_.Each(select.c_str(), {}, [&](Sqlite::Row&& row) {
      for (size_t column = 0; column < row.size() && column < columns.size(); ++column) {
        if (row[column].find(text) == std::string::npos) continue;
        if (table[0] == "leaves" || table[0] == "nodes") {
          places.insert("tree " + NodeNaming(row[0], text));
        } else if (table[0] == "documents") {
          places.insert(fmt::format("document {}/{}", row[0], row[1]));
        } else {
          places.insert(fmt::format("{} {}", table[0], columns[column][0]));
        }
      }
      return true;
    });
  }
  return DumpJson(Json(std::vector<std::string>(places.begin(), places.end())));
}

std::string Backend::Admin(std::span<const std::string> words) {
  const Turns::Turn turn(turns_, {}, Turns::Need::kWrite);
  const auto is = [&words](std::string_view noun, std::string_view verb, size_t operands) {
    return words.size() == 2 + operands && words[0] == noun && words[1] == verb;
  };
  const auto json_value = [&words] { return ParseBody(ValueOrFile(words[3])); };

  if (words.size() == 1 && words[0] == "users") return fmt::to_string(fmt::join(accounts_.UserIds(), "\n"));
  // A key stored before keys had to be UTF-8 is spelled with replacement characters.
  if (is("tree", "get", 1)) return DumpJson(tree_.Read(words[2]));
  if (is("document", "get", 1)) {
    const std::optional<Json> document = documents_.Get(words[2]);
    return document ? FromTypedFields(document->at("fields")).dump() : "null";
  }
  if (is("document", "list", 0)) return documents_.List();
  if (words.size() >= 2 && words[0] == "mentions") return Mentions(fmt::to_string(fmt::join(words.subspan(1), " ")));
  if (is("parameter", "get", 1)) return parameters_.All()[words[2]];
  if (is("parameter", "list", 0)) {
    std::vector<std::string> names;
    for (const auto& [name, value] : parameters_.All()) names.push_back(name);
    return fmt::to_string(fmt::join(names, "\n"));
  }

  if (is("tree", "set", 2)) {
    tree_.Set(words[2], json_value());
  } else if (is("tree", "update", 2)) {
    tree_.Update(words[2], json_value());
  } else if (is("tree", "remove", 1)) {
    tree_.Set(words[2], nullptr);
  } else if (is("document", "set", 2)) {
    const Json fields = json_value();
    if (!fields.is_object()) throw std::invalid_argument("a document is a JSON object");
    documents_.Set(words[2], ToTypedFields(fields), DeviceClock().Now());
  } else if (is("document", "remove", 1)) {
    documents_.Delete(words[2]);
  } else if (is("parameter", "set", 2)) {
    parameters_.Set(words[2], ValueOrFile(words[3]));
  } else if (is("parameter", "reset", 1)) {
    parameters_.Reset(words[2]);
  } else {
    throw std::invalid_argument(fmt::format("unknown command; there are:\n{}", kAdminUsage));
  }
  return "";
}

}  // namespace tidemates::server
