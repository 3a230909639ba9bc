// Loads lists of bundles one after another, and holds those that have arrived.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "online/downloads/parcel_manager.h"

namespace tidemates {

class BundleDownloader : public Component {
 public:
  // `to_min` when the first range is empty.
  static float Remap(float value, float from_min, float from_max, float to_min, float to_max);

  bool IsDownloaded(const std::string& name) const { return loadedBundles_.contains(name); }
  // Null unless it is loaded.
  BundlePtr GetBundle(const std::string& name) const { return IsDownloaded(name) ? loadedBundles_.at(name) : nullptr; }

  // Each bundle has an equal share of the progress. One that fails is passed over.
  Task<> DownloadBundlesAsync(std::vector<std::string> names, ProgressHandler progress);
  Task<BundlePtr> DownloadBundleAsync(std::string name, ProgressHandler progress);

  Ref<ParcelManager> pcm;

 private:
  std::map<std::string, BundlePtr> loadedBundles_;
};

}  // namespace tidemates
