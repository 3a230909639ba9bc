#include <fmt/format.h>

#include <algorithm>
#include <pugixml.hpp>

#include "engine/base/files.h"
#include "engine/base/strings.h"
#include "home/catalogue/library_data.h"
#include "tools/check/content_check.h"

namespace tidemates::check {
namespace {

namespace fs = std::filesystem;

// What the drawing of one picture pulls in. The converter draws nothing for an include that it cannot read, so a part
// that is missing, or lies outside the picture's folder, would leave a blank where it belongs.
void CheckIncludes(const Path& svg, Faults& faults) {
  const std::string text = ReadFile(svg).value_or("");
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size())) {
    return faults.push_back(fmt::format("{}: is not XML", svg.string()));
  }
  for (const pugi::xpath_node found : document.select_nodes("//*[local-name() = 'include']")) {
    const pugi::xml_node include = found.node();
    const std::string href = include.attribute("href").value();
    const std::string file = href.substr(0, href.find('#'));
    const Path part = (svg.parent_path() / file).lexically_normal();
    const bool inside = !file.empty() && !part.lexically_relative(svg.parent_path()).string().starts_with("..");
    if (inside && fs::is_regular_file(part)) continue;
    faults.push_back(fmt::format("{}:{}: there is no part '{}'{}", svg.string(),
                                 LineAt(text, static_cast<std::size_t>(include.offset_debug())), href,
                                 inside ? "" : " in its folder or below"));
  }
}

// A book's covers, content/books/<key>/Art/cover_<name>.svg, are drawn at their own width and height, which must be
// the size that the screens draw them at.
void CheckCoverSize(const Path& svg, Faults& faults) {
  const std::string name = svg.stem().string();
  if (!name.starts_with("cover_") || svg.parent_path().filename() != "Art") return;
  const auto expected = LibraryData::CoverSize(std::string_view(name).substr(6));
  if (!expected) return;
  const std::string text = ReadFile(svg).value_or("");
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size())) return;  // Said already.
  const pugi::xml_node root = document.document_element();
  const auto pixels = [&](const char* attribute) { return ParseInt(root.attribute(attribute).value()); };
  const auto [width, height] = std::pair(pixels("width"), pixels("height"));
  if (width == expected->first && height == expected->second) return;
  const auto shown = [](std::optional<int> value) { return value ? std::to_string(*value) : std::string("?"); };
  faults.push_back(fmt::format("{}:{}: the cover is {} × {}, and the home draws '{}' at {} × {}", svg.string(),
                               LineAt(text, static_cast<std::size_t>(root.offset_debug())), shown(width), shown(height),
                               name.substr(6), expected->first, expected->second));
}

}  // namespace

int LineAt(std::string_view text, std::size_t offset) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n'));
}

Faults CheckArt(const Path& content) {
  std::vector<Path> pictures;
  for (const Path& file : fs::recursive_directory_iterator(content)) {
    if (file.extension() == ".svg") pictures.push_back(file);
  }
  std::ranges::sort(pictures);
  Faults faults;
  for (const Path& svg : pictures) {
    CheckIncludes(svg, faults);
    CheckCoverSize(svg, faults);
  }
  return faults;
}

}  // namespace tidemates::check
