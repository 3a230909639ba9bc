// The hand-drawn parts under content/avatars, and their expansion into plain SVG. docs/avatars.md lists the shorthands.
#pragma once

#include <filesystem>
#include <list>
#include <map>
#include <pugixml.hpp>
#include <string>

namespace tidemates::art {

// Values of the $names in a part: colours, ids of other parts, path data.
using Tokens = std::map<std::string, std::string>;

// `base` with the entries of `more` put over it.
Tokens operator|(Tokens base, const Tokens& more);

// "#rrggbb" made lighter (steps above 0) or darker and richer (below 0), as a painter would shade it.
std::string Shade(const std::string& colour, int steps);

// An unknown part or token is a std::runtime_error that names it.
class PartLibrary {
 public:
  // Reads every .svg of the folder; each child of a file's root that has an id is a part, a shape or a preset.
  void LoadFolder(const std::filesystem::path& folder);
  void LoadText(const std::string& text, const std::string& file_name);

  bool Has(const std::string& id) const { return nodes_.contains(id); }
  pugi::xml_node Find(const std::string& id) const;
  Tokens Preset(const std::string& id) const;

  // SVG elements for the part. The ids made for its clips and gradients start with `id_prefix`.
  std::string Expand(const std::string& id, const Tokens& tokens, const std::string& id_prefix) const;

 private:
  std::list<pugi::xml_document> documents_;
  std::map<std::string, pugi::xml_node> nodes_;
};

}  // namespace tidemates::art
