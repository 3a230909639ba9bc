// A bundle: a zip file of resources, never of code, that is downloaded or packaged with the game.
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
  // Null, with a warning, unless the bytes have the hash. Without a hash, every file must match its checksum.
  static std::shared_ptr<const Bundle> Open(const std::string& name, std::string bytes, std::string_view hash = {});
  // Null also when there is no such file.
  static std::shared_ptr<const Bundle> OpenFile(const std::string& name, const Path& file, std::string_view hash = {});

  const std::string& Name() const { return name_; }
  // None, with a warning, unless this is a manifest bundle whose dependencies never go in a circle.
  std::optional<BundleManifest> ReadManifest() const;

 private:
  Bundle(std::string name, std::string bytes);

  std::optional<std::string> ReadIndexed(const std::string& file) const override { return archive_.Read(file); }

  std::string name_;
  ZipArchive archive_;
};

using BundlePtr = std::shared_ptr<const Bundle>;

}  // namespace tidemates
