// A bundle: a zip file of resources, never of code, that is downloaded or packaged with the game. Only its
// index is held in memory.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/bundle_manifest.h"
#include "engine/assets/resources.h"
#include "engine/assets/zip_archive.h"

namespace tidemates {

// Holds the bundles and manifests that come with the game.
inline Path PackagedFolder() { return Resources::ShareFolder() / "packaged"; }

class Bundle final : public ResourceSource {
 public:
  // Null when there is no such file and, with a warning, unless it has the hash. Without a hash, every entry must match
  // its checksum. A `receipt` is a file that remembers a passed check, so that an untouched bundle is hashed only once.
  static std::shared_ptr<const Bundle> OpenFile(const std::string& name, const Path& file, std::string_view hash = {},
                                                const Path& receipt = {});

  const std::string& Name() const { return name_; }
  // None, with a warning, unless this is a manifest bundle whose dependencies never go in a circle.
  std::optional<BundleManifest> ReadManifest() const;

 private:
  Bundle(std::string name, const Path& file, Path receipt);

  // A damaged entry throws, and has the whole bundle checked again when it is next opened.
  std::optional<std::string> ReadIndexed(const std::string& file) const override;

  std::string name_;
  Path receipt_;
  ZipArchive archive_;
};

using BundlePtr = std::shared_ptr<const Bundle>;

}  // namespace tidemates
