/*
 * Rewrites resource paths inside finished fault messages to the source files they were staged
 * from. A path is matched by pattern, traced through the book bundles, the game bundles and the
 * built-in folder in that order, and left as it stands when none of them has it.
 */
#include <regex>

#include "tools/check/content_check.h"

namespace tidemates::check {
namespace {

namespace fs = std::filesystem;

// The file under `content` that the build copied to the resource `path`, or empty. A book's bundle takes the place of
// the built-in files, so it is looked in first.
std::string SourceOf(const std::string& path, const Path& content, const Path& bundles) {
  // Both files must exist: a staged copy alone has no source to name, and a source alone was not
  // what the game found.
  const auto copied = [](const Path& staged, const Path& source) {
    return fs::is_regular_file(staged) && fs::is_regular_file(source) ? source.string() : std::string();
  };
  static const std::regex kInBook("Books/BooksData/([^/]+)/(.+)");
  if (std::smatch book; std::regex_match(path, book, kInBook)) {
    if (std::string source =
            copied(bundles / "books" / book.str(1) / path, content / "books" / book.str(1) / book.str(2));
        !source.empty()) {
      return source;
    }
  }
  // With the error code, a missing "game" folder gives an empty loop instead of an exception.
  std::error_code none;
  for (const fs::directory_entry& bundle : fs::directory_iterator(bundles / "game", none)) {
    const Path source = content / "server/bundles/game" / bundle.path().filename() / path;
    if (std::string found = copied(bundle.path() / path, source); !found.empty()) return found;
  }
  return fs::is_regular_file(content / "builtin" / path) ? (content / "builtin" / path).string() : std::string();
}

}  // namespace

Faults NameSources(Faults faults, const Path& content, const Path& bundles) {
  // The first character may not be a slash, so absolute paths stay as they are. The colon is
  // required but not consumed.
  static const std::regex kPlace(R"((^|[\s"'(])([\w.-][\w./-]*\.(xml|json|csv|txt))(?=:))");
  for (std::string& fault : faults) {
    std::string named;
    auto rest = fault.cbegin();
    for (std::sregex_iterator place(fault.cbegin(), fault.cend(), kPlace), end; place != end; ++place) {
      const std::string source = SourceOf((*place)[2].str(), content, bundles);
      named.append(rest, (*place)[2].first).append(source.empty() ? (*place)[2].str() : source);
      rest = (*place)[2].second;
    }
    // The matches point into `fault`, so it is replaced only after the last one has been copied.
    fault = named.append(rest, fault.cend());
  }
  return faults;
}

}  // namespace tidemates::check
