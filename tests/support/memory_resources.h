// Resources that a test writes inline.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/assets/resources.h"

namespace tidemates::test {

// Mounts files, by name with extension, in front of all other resources: `MountFiles({{"ui/Row.xml", "<Object/>"}})`.
// Gives their source, which `Resources::Unmount` takes away again.
inline std::shared_ptr<const ResourceSource> MountFiles(std::map<std::string, std::string> files) {
  class MemorySource final : public ResourceSource {
   public:
    explicit MemorySource(std::map<std::string, std::string> files) : files_(std::move(files)) {
      for (const auto& [name, content] : files_) Index(name);
    }

   private:
    std::optional<std::string> ReadIndexed(const std::string& file) const override { return files_.at(file); }

    std::map<std::string, std::string> files_;
  };
  auto source = std::make_shared<const MemorySource>(std::move(files));
  Resources::Mount(source);
  return source;
}

}  // namespace tidemates::test
