// Names a node of the player's state tree by its path, so it stays good however the tree changes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tidemates {

struct SaveNode {
  // From the root down, in their own case; empty for the root.
  std::vector<std::string> names;

  SaveNode operator/(std::string_view name) const {
    SaveNode child = *this;
    child.names.emplace_back(name);
    return child;
  }

  // Where the cloud copy keeps `key` of this node: "/library/highward_1/episode".
  std::string UploadPath(std::string_view key) const {
    std::string path;
    for (const std::string& name : names) path += '/' + name;
    return (path += '/') += key;
  }
};

}  // namespace tidemates
