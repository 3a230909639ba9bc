// A parsed XML resource that can say where each of its elements stands. For loaders only: it brings in pugixml.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/resources.h"

namespace tidemates {

class XmlFile {
 public:
  // Parsed once and kept for the run. Throws `DataError`.
  static const XmlFile& Load(const Resource& resource);

  explicit XmlFile(const Resource& resource);

  pugi::xml_node Root() const { return document_.document_element(); }

  // "ui/Dialog.xml:12".
  std::string Where(pugi::xml_node node) const { return Where(node.offset_debug()); }
  // Throws a `DataError` that begins with the node's place.
  [[noreturn]] void Fail(pugi::xml_node node, std::string_view reason) const;

 private:
  std::string Where(std::ptrdiff_t offset) const;

  std::string file_;
  std::vector<std::ptrdiff_t> line_starts_;
  pugi::xml_document document_;
};

}  // namespace tidemates
