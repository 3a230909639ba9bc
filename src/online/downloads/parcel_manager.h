// Gives bundles by name, each after those it depends on: from the game's package when that holds the version which the
// manifest lists, else from the cache or the server.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/routines.h"
#include "online/downloads/parcel_downloader.h"

namespace tidemates {

class ParcelManager : public Tracked {
 public:
  enum class PrimaryManifestType { None = 0, Remote = 1, RemoteCached = 2, Packaged = 3 };
  enum class DownloadSettings { UseCacheIfAvailable = 0, DoNotUseCache = 1 };
  enum class PrioritizationStrategy { RemoteFirst = 0, PackagedFirst = 1 };

  static constexpr char MANIFEST_VERSION_KEY[] = "__pcm_manifest_version__";
  // Asks for the manifest version that was last loaded, not for a newer one.
  static inline bool hackForceLocal = false;

  ParcelManager();
  ~ParcelManager() override { StopAllWork(this); }

  // The platform's folder is added to it. Set it before initialising.
  void SetBaseUri(std::string uri);
  // Gives whether a manifest came from the server or the cache; the packaged one initialises the manager all the same.
  // None without a base address.
  std::optional<Future<bool>> InitializeAsync();
  bool Initialized() const { return manifest_.has_value(); }
  const std::optional<BundleManifest>& Manifest() const { return manifest_; }
  PrimaryManifestType PrimaryManifest() const { return primaryManifest_; }

  bool IsVersionCached(const std::string& bundle_name) const;
  // Gives null on failure. It is done at once for a bundle that is loaded, and joins a download that is under way.
  Future<BundlePtr> GetBundle(const std::string& bundle_name,
                              DownloadSettings settings = DownloadSettings::UseCacheIfAvailable);
  // Does nothing unless the bundle is being downloaded.
  void RegisterDownloadProgressHandler(const std::string& bundle_name, ProgressHandler on_progress);

  PrioritizationStrategy defaultPrioritizationStrategy = PrioritizationStrategy::RemoteFirst;

 private:
  struct DownloadInProgress {
    Promise<BundlePtr> result;
    std::vector<ProgressHandler> on_progress;
  };

  unsigned ManifestVersionToRequest() const;
  Task<bool> LoadManifest();
  Task<bool> RequestManifest(unsigned version);
  Task<> LoadBundle(std::string name, DownloadSettings settings);
  BundlePtr LoadPackaged(const ParcelDownloadCommand& command) const;

  const std::string platform_;
  const std::optional<BundleManifest> packaged_manifest_;
  std::string baseUri_;
  std::optional<ParcelDownloader> handler_;
  std::optional<Future<bool>> manifest_request_;
  std::optional<BundleManifest> manifest_;
  PrimaryManifestType primaryManifest_ = PrimaryManifestType::None;
  // Bundles are never unloaded.
  std::map<std::string, BundlePtr> activeBundles_;
  std::map<std::string, DownloadInProgress> downloadsInProgress_;
};

}  // namespace tidemates
