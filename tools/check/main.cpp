// tidemates-check: fails when a story, template, picture or catalogue names something that the built content lacks.
#include <fmt/format.h>

#include <algorithm>
#include <iostream>

#include "engine/base/error.h"
#include "tools/check/content_check.h"

namespace tidemates::check {
namespace {

namespace fs = std::filesystem;

// A bundle's files lie in <bundles>/books/<key> or <bundles>/game/<name>. A book's counts while its sources do.
void MountBundles(const Path& bundles, const Path& content) {
  // Mounting must come before the checks that look in `Resources`.
  for (const Path& group : fs::directory_iterator(bundles)) {
    for (const Path& bundle : fs::directory_iterator(group)) {
      // A staged book whose source folder is gone stays unmounted, so its leftovers cannot satisfy
      // a name.
      if (group.filename() == "books" && !fs::is_directory(content / "books" / bundle.filename())) continue;
      Resources::Mount(OpenFolder(bundle));
    }
  }
}

std::vector<script::Unit> CompileScripts(const Path& folder) {
  std::vector<script::Unit> scripts;
  for (const Path& file : fs::recursive_directory_iterator(folder)) {
    // An unreadable script throws from value(), which is no DataError, so it ends the whole run in
    // main's handler.
    if (file.extension() == ".story") scripts.push_back(script::Compile(file, ReadFile(file).value()));
  }
  // Directory order is unspecified. Sorting keeps the faults in a steady order, and settles which
  // file counts as the first to set a variable.
  std::ranges::sort(scripts, {}, &script::Unit::file);
  return scripts;
}

Faults CheckAll(const Path& content, const Path& bundles, const Path& sources) {
  MountBundles(bundles, content);
  Faults faults = CheckArt(content);
  std::ranges::move(CheckJsonKeys(content), std::back_inserter(faults));
  std::map<std::string, std::set<std::string>> undrawn;  // By book: the cast members that the looks leave out.
  // CheckLooks fills `undrawn`, so it has to run before the templates and the stories, which both
  // read it.
  std::ranges::move(CheckLooks(content, &undrawn), std::back_inserter(faults));
  std::ranges::move(CheckTextMarkup(content / "texts"), std::back_inserter(faults));
  std::ranges::move(CheckCodeTexts(sources), std::back_inserter(faults));
  std::ranges::move(CheckTemplates(Resources::List("", ResourceKind::Xml), undrawn), std::back_inserter(faults));
  for (const Path& catalogue : fs::directory_iterator(content / "server/bundles/game/library/books")) {
    if (catalogue.extension() == ".json") std::ranges::move(CheckCatalogue(catalogue), std::back_inserter(faults));
  }
  for (const Path& book : fs::directory_iterator(content / "books")) {
    const std::string key = book.filename();
    if (!fs::is_regular_file(book / (key + ".json"))) {
      faults.push_back(
          fmt::format("{}: the folder holds no book information: write '{}/{}.json' "
                      "(docs/extending.md#a-book), or remove the folder",
                      book.string(), book.string(), key));
    } else {
      try {
        // A book with nothing undrawn gets an empty set from the map. The key is the folder's
        // name, just as CheckLooks stores it.
        std::ranges::move(CheckStories(key, CompileScripts(book), (book / (key + ".json")).string(), undrawn[key]),
                          std::back_inserter(faults));
      } catch (const DataError& error) {
        // A DataError costs only this book its remaining checks; the loop goes on with the next.
        faults.push_back(fmt::format("{}: {}", book.string(), error.what()));
      }
    }
  }
  // This comes last, since it rewrites the places in the faults of all the checks above.
  return NameSources(std::move(faults), content, bundles);
}

}  // namespace
}  // namespace tidemates::check

// The handler around the whole body turns a wrong argument count or a missing directory into a
// message and exit code 1, the same code that faults give.
int main(int argc, char** argv) try {
  if (argc != 4) throw std::runtime_error("usage: tidemates-check CONTENT_SOURCES STAGED_BUNDLES CODE_SOURCES");
  const tidemates::check::Faults faults = tidemates::check::CheckAll(argv[1], argv[2], argv[3]);
  for (const std::string& fault : faults) std::cerr << fault << '\n';
  return faults.empty() ? 0 : 1;
} catch (const std::exception& error) {
  std::cerr << error.what() << '\n';
  return 1;
}
