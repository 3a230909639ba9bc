#include <fmt/format.h>

#include <set>

#include "engine/base/error.h"
#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/strings.h"
#include "home/catalogue/book_paths.h"
#include "home/catalogue/library_data.h"
#include "tools/check/content_check.h"

namespace tidemates::check {
namespace {

// The line on which the record of `key` opens, or 1.
int LineOfKey(const std::string& text, const std::string& key) {
  const std::string quoted = '"' + key + '"';
  for (std::size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + 1)) {
    const std::size_t next = text.find_first_not_of(" \t\r\n", at + quoted.size());
    if (next != std::string::npos && text[next] == ':') return LineAt(text, at);
  }
  return 1;
}

// What the game draws of every book wherever it stands: the logo (0), the tile of the reset and promotion popups (1),
// that of the home's resume card, which also stands in for a volume's cover (3), and the one that stands in for an
// episode's (4). Each shelf adds its own size.
constexpr int kCoversDrawn[] = {0, 1, 3, 4};

}  // namespace

Faults CheckCatalogue(const Path& file) {
  const std::string text = ReadFile(file).value_or("");
  Json catalogue;
  try {
    catalogue = ParseJson(text);
  } catch (const DataError& error) {
    // The parser's message reads "... parse error at line 80, column 60: ...".
    const std::string_view message = error.what();
    const std::size_t at = message.find("at line ");
    const int line =
        at == std::string_view::npos ? 1 : ParseInt(message.substr(at + 8, message.find(',', at) - at - 8)).value_or(1);
    return {fmt::format("{}:{}: is not JSON: {}", file.string(), line, message)};
  }
  // By book: the tiles drawn of it, none when it stands on no shelf (a book with a negative order is hidden there).
  std::map<std::string, std::set<int>> tiles_of;
  const Json groups = catalogue.value("groups", Json::object());
  for (const auto& [name, group] : groups.items()) {
    const Json books = group.value("books", Json::object());
    for (const auto& [key, book] : books.items()) {
      std::set<int>& tiles = tiles_of[key];
      if (book.value("order", 0) < 0) continue;
      tiles.insert(std::begin(kCoversDrawn), std::end(kCoversDrawn));
      tiles.insert(group.value("tileSize", 0));
    }
  }
  Faults faults;
  // A book's number names its episodes (S05_E001) and its saved variables ($s05...), so no two books share one.
  std::map<int, std::string> key_of;
  for (const auto& [key, tiles] : tiles_of) {
    const int number = ParseInt(Split(key, '_').back()).value_or(-1);
    if (const auto [other, fresh] = key_of.emplace(number, key); !fresh) {
      faults.push_back(
          fmt::format("{}:{}: the books '{}' and '{}' both have the number {}, which names a book's "
                      "episodes and variables: give '{}' a number that no other book has",
                      file.string(), LineOfKey(text, key), other->second, key, number, key));
    }
  }
  // The record of each book: its first entry that says how many episodes are out.
  std::map<std::string, int> released;
  for (const auto& [name, group] : groups.items()) {
    const Json books = group.value("books", Json::object());
    for (const auto& [key, book] : books.items()) {
      if (book.contains("episodes") && book["episodes"].is_number_integer()) released.emplace(key, book["episodes"]);
    }
  }
  // The game reads a book's page from its first record: its title, and how many of its episodes are out.
  std::set<std::string> paged;
  for (const auto& [name, group] : groups.items()) {
    const Json books = group.value("books", Json::object());
    for (const auto& [key, book] : books.items()) {
      if (!book.is_object() || !paged.insert(key).second) continue;
      const int line = LineOfKey(text, key);
      if (!book.contains("name") || !book["name"].is_string() || Trim(book["name"].get<std::string>()).empty()) {
        faults.push_back(fmt::format("{}:{}: the book '{}' has no \"name\", so its page shows no title: give it one",
                                     file.string(), line, key));
      }
      const auto count = [&](const char* field) {
        return book.contains(field) && book[field].is_number_integer() ? book[field].get<int>() : 0;
      };
      const int episodes = count("episodes"), total = count("episodesTotal");
      if (total < episodes) {
        faults.push_back(fmt::format(
            "{}:{}: the book '{}' releases {} episodes (\"episodes\") of {} in all (\"episodesTotal\"), and its "
            "page would read \"{} of {}\": make \"episodesTotal\" the number that the book will have",
            file.string(), line, key, episodes, total, episodes, total));
      }
    }
  }
  for (const auto& [key, tiles] : tiles_of) {
    const auto lacks = [&](std::string_view what, const std::string& path) {
      faults.push_back(
          fmt::format("{}:{}: the book '{}' has no {} '{}'", file.string(), LineOfKey(text, key), key, what, path));
    };
    if (const std::string info = BookResource(key, key); !Resources::Find(info, ResourceKind::Text)) {
      lacks("information", info);
      continue;
    }
    if (tiles.empty()) continue;  // Only tests open it.
    const int number = ParseInt(Split(key, '_').back()).value_or(-1);
    for (int episode = 1; episode <= released[key]; ++episode) {
      if (Resources::Find(EpisodeProgramPath(key, number, episode), ResourceKind::Bytes)) continue;
      faults.push_back(fmt::format(
          "{}:{}: the book '{}' releases {} episodes (\"episodes\"), but episode {} has no story: write "
          "'content/books/{}/Narrative/Narrative_{}.story', or release fewer",
          file.string(), LineOfKey(text, key), key, released[key], episode, key, EpisodeNode(number, episode)));
      break;
    }
    if (const std::string avatar = BookResource(key, "Avatars/Avatar_Player");
        !Resources::Find(avatar, ResourceKind::Xml)) {
      lacks("player avatar", avatar);
    }
    for (const int tile : tiles) {
      const std::string cover = fmt::format("{}{}/tile{}", LibraryData::RESOURCES_ROOT_PATH_COVERS, key, tile);
      if (!Resources::Find(cover, ResourceKind::Picture)) lacks("cover", cover);
    }
  }
  return faults;
}

}  // namespace tidemates::check
