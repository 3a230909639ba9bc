/*
 * Compares the cast that the looks drawing gives each book with the cast in that book's
 * information file. It first maps every <Book> by lower-case key to its names and line, then walks
 * the book folders against that map. What it puts in `named` lets later checks pass over a drawing
 * that is already known to be lacking.
 */
#include <fmt/format.h>

#include <pugixml.hpp>
#include <sstream>

#include "engine/base/strings.h"
#include "home/catalogue/book_info.h"
#include "tools/check/content_check.h"

namespace tidemates::check {
namespace {

// The cast of a book's information; none when it cannot be read, which the book's own check names.
std::vector<TidemateDefinition> CastOf(const std::string& information) try {
  return FromJson<BookInfo>(ParseJson(information)).avatarsInfo;
} catch (const DataError&) {
  return {};
}

}  // namespace

Faults CheckLooks(const Path& content, std::map<std::string, std::set<std::string>>* named) {
  const Path looks = content / "avatars/looks.svg";
  const std::string text = ReadFile(looks).value_or("");
  pugi::xml_document document;
  if (!document.load_string(text.c_str())) return {fmt::format("{}: is not XML", looks.string())};
  const pugi::xml_node group = document.find_node(
      [](const pugi::xml_node& node) { return std::string_view(node.attribute("id").value()) == "books"; });
  const int group_line = group ? LineAt(text, group.offset_debug()) : 1;

  // By book: the cast that its <Book> names, and that line.
  std::map<std::string, std::pair<std::set<std::string>, int>> drawn;
  for (const pugi::xml_node book : group.children("Book")) {
    // Two <Book> elements whose keys differ only in case share one entry: their casts are joined,
    // and the line of the later one is kept.
    auto& [cast, line] = drawn[ToLower(book.attribute("key").value())];
    std::istringstream names(book.attribute("cast").value());
    // The names are parted by any run of white space.
    for (std::string name; names >> name;) cast.insert(ToLower(name));
    line = LineAt(text, book.offset_debug());
  }

  Faults faults;
  for (const Path& folder : std::filesystem::directory_iterator(content / "books")) {
    const std::string key = folder.filename();
    const Path file = folder / (key + ".json");
    const std::optional<std::string> information = ReadFile(file);
    if (!information) continue;  // The book's own check says so.
    const auto found = drawn.find(ToLower(key));
    if (found == drawn.end()) {
      faults.push_back(
          fmt::format("{}:1: nobody of the book '{}' is drawn: add <Book key=\"{}\" technique=\"layered\" "
                      "cast=\"...\"/> to the group \"books\" of {}:{}, and build again",
                      file.string(), key, key, looks.string(), group_line));
    }
    for (const TidemateDefinition& member : CastOf(*information)) {
      if (found != drawn.end() && found->second.first.contains(ToLower(member.name))) continue;
      // This comes before the skip below, so the whole cast of a book without a <Book> is noted
      // too, though that book gets a single fault.
      if (named != nullptr) (*named)[key].insert(ToLower(member.name));
      if (found == drawn.end()) continue;  // Said once, for the whole book.
      // The first place where the quoted name stands gives the line, be it a key or a value.
      const std::size_t at = information->find('"' + member.name + '"');
      faults.push_back(
          fmt::format("{}:{}: the cast member '{}' is not drawn: add '{}' to the cast of <Book "
                      "key=\"{}\"> in {}:{}, with a <Preset> of the person if it is new",
                      file.string(), at == std::string::npos ? 1 : LineAt(*information, at), member.name,
                      ToLower(member.name), key, looks.string(), found->second.second));
    }
  }
  return faults;
}

}  // namespace tidemates::check
