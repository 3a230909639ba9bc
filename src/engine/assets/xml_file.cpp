/*
 * Parses an XML resource with pugixml and notes where its lines begin, so that errors can name a
 * file and line.
 */
#include "engine/assets/xml_file.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/base/error.h"

namespace tidemates {

const XmlFile& XmlFile::Load(const Resource& resource) {
  static std::map<std::string, XmlFile> files;
  // Map entries never move, so the returned reference outlives later loads. If parsing throws,
  // nothing is stored.
  return files.try_emplace(resource.Identity(), resource).first->second;
}

XmlFile::XmlFile(const Resource& resource) : file_(resource.file), line_starts_{0} {
  const std::string text = resource.Read();
  for (std::ptrdiff_t at = 0; at < std::ssize(text); ++at) {
    if (text[at] == '\n') line_starts_.push_back(at + 1);
  }
  const pugi::xml_parse_result result = document_.load_buffer(text.data(), text.size());
  if (!result) throw DataError(fmt::format("{}: {}", Where(result.offset), result.description()));
}

void XmlFile::Fail(pugi::xml_node node, std::string_view reason) const {
  throw DataError(fmt::format("{}: {}", Where(node), reason));
}

std::string XmlFile::Where(std::ptrdiff_t offset) const {
  // With line starts 0, 10 and 25, offset 12 stops at 25, index 2, which is its line counted from
  // 1.
  return fmt::format("{}:{}", file_, std::ranges::upper_bound(line_starts_, offset) - line_starts_.begin());
}

}  // namespace tidemates
