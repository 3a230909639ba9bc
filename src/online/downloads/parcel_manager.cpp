/*
 * Holds the bundle manifest and gives out bundles by name, each after its dependencies. The
 * manifest is sought under a new version number, then under the one before it, then in the game's
 * package, and GetBundle refuses until one is in place. A bundle being loaded has an entry in
 * downloadsInProgress_, where further callers join it, and moves to activeBundles_ on success.
 * SetBaseUri has to come first, as it creates the downloader that everything else uses.
 */
#include "online/downloads/parcel_manager.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/preferences.h"
#include "engine/platform/platform.h"

namespace tidemates {
namespace {

// Unlike a bundle, the manifest has copies to fall back on, and the launch waits for it.
constexpr int kManifestTries = 3;

std::optional<BundleManifest> LoadPackagedManifest(const std::string& platform) {
  const BundlePtr bundle = Bundle::OpenFile(platform, PackagedFolder() / platform / platform);
  return bundle ? bundle->ReadManifest() : std::nullopt;
}

Future<BundlePtr> Resolved(BundlePtr bundle) {
  const Promise<BundlePtr> promise;
  promise.Resolve(std::move(bundle));
  return promise.GetFuture();
}

}  // namespace

// platform_ is declared before packaged_manifest_ and so is ready when the manifest is read with
// it; keep that order in the class.
ParcelManager::ParcelManager()
    : platform_(Platform::Current().Name()), packaged_manifest_(LoadPackagedManifest(platform_)) {}

// With the platform "Android", "content" becomes "content/Android/". Call it only while nothing is
// loading, since emplace destroys the downloader that running tasks use.
void ParcelManager::SetBaseUri(std::string uri) {
  if (!uri.ends_with('/')) uri += '/';
  uri += platform_ + '/';
  if (baseUri_.empty()) {
    Log::Info("Setting base uri to [{}].", uri);
  } else {
    Log::Info("Overriding base uri from [{}] to [{}].", baseUri_, uri);
  }
  baseUri_ = uri;
  handler_.emplace(baseUri_);
}

std::optional<Future<bool>> ParcelManager::InitializeAsync() {
  if (!handler_) {
    Log::Error("You need to set the base uri before you can initialize.");
    return std::nullopt;
  }
  // A request under way is shared; a finished one is replaced, so calling again after a failure
  // makes a new attempt.
  if (!manifest_request_ || manifest_request_->Done()) manifest_request_ = Spawn(this, LoadManifest());
  return manifest_request_;
}

unsigned ParcelManager::ManifestVersionToRequest() const {
  // Version 0 would bypass the cache.
  unsigned version = std::max(Prefs::GetInt(MANIFEST_VERSION_KEY), 1);
  if (hackForceLocal) {
    Log::Info("Parcel Manager: Try load local manifest: {}", version);
    return version;
  }
  // The number is no part of the address, only of the cache key. If 5 was loaded last and is still
  // cached, 6 is asked for, which the cache cannot answer, so the manifest comes from the server.
  Log::Info("Parcel Manager: Force Download Manifest");
  while (BundleCache::Contains({.name = platform_, .version = version})) ++version;
  return version;
}

Task<bool> ParcelManager::LoadManifest() {
  const unsigned version = ManifestVersionToRequest();
  primaryManifest_ = PrimaryManifestType::Remote;
  if (co_await RequestManifest(version)) co_return true;

  // When 6 could not be had, this finds 5 in the cache. Version 1 has nothing before it but 0,
  // which is never requested.
  if (version >= 2) {
    primaryManifest_ = PrimaryManifestType::RemoteCached;
    Log::Info("Unable to download manifest, attempting to use one previously downloaded (version [{}]).", version - 1);
    if (co_await RequestManifest(version - 1)) co_return true;
  }

  Log::Error("ParcelManifest not found.");
  if (packaged_manifest_) {
    Log::Warning("Bundle information falls back to the packaged copy.");
    manifest_ = packaged_manifest_;
  }
  // The result is false even when the packaged manifest was taken, so callers must ask
  // Initialized() whether they can go on.
  primaryManifest_ = packaged_manifest_ ? PrimaryManifestType::Packaged : PrimaryManifestType::None;
  co_return false;
}

Task<bool> ParcelManager::RequestManifest(unsigned version) {
  const BundleKey key{.name = platform_, .version = version};
  const BundlePtr bundle = co_await handler_->Download({.key = key, .max_retries = kManifestTries - 1});
  std::optional<BundleManifest> manifest = bundle ? bundle->ReadManifest() : std::nullopt;
  if (!manifest) {
    // A bundle without a readable manifest must leave the cache, or the next request for this
    // version would be answered with it again.
    BundleCache::Remove(key);
    co_return false;
  }
  manifest_ = std::move(manifest);
  // The number is on the disk before the versions that an older one would lead to are gone.
  Prefs::SetInt(MANIFEST_VERSION_KEY, static_cast<int>(version));
  // If the flush fails, the older copies stay, because the number on the disk may still lead to
  // them.
  if (Prefs::Flush()) BundleCache::KeepOnly(key);
  co_return true;
}

bool ParcelManager::IsVersionCached(const std::string& bundle_name) const {
  return manifest_ && BundleCache::Contains({.name = bundle_name, .hash = manifest_->Find(bundle_name).hash});
}

Future<BundlePtr> ParcelManager::GetBundle(const std::string& bundle_name, DownloadSettings settings) {
  if (!Initialized()) {
    Log::Error("ParcelManager must be initialized before you can get a bundle.");
    return Resolved(nullptr);
  }
  if (!PathUnder(platform_, bundle_name)) {
    Log::Error("The bundle name [{}] is refused.", bundle_name);
    return Resolved(nullptr);
  }
  if (const auto active = activeBundles_.find(bundle_name); active != activeBundles_.end()) {
    return Resolved(active->second);
  }
  const auto [download, is_new] = downloadsInProgress_.try_emplace(bundle_name);
  // The future is taken before the task starts, because the task removes this entry when it ends.
  // A caller that joins gets the load as first requested; its own settings have no effect.
  const Future<BundlePtr> result = download->second.result.GetFuture();
  if (is_new) Spawn(this, LoadBundle(bundle_name, settings));
  return result;
}

void ParcelManager::RegisterDownloadProgressHandler(const std::string& bundle_name, ProgressHandler on_progress) {
  const auto download = downloadsInProgress_.find(bundle_name);
  if (download != downloadsInProgress_.end()) download->second.on_progress.push_back(std::move(on_progress));
}

Task<> ParcelManager::LoadBundle(std::string name, DownloadSettings settings) {
  const BundleManifest::Entry entry = manifest_->Find(name);
  std::vector<Future<BundlePtr>> dependencies;
  // All dependencies are started before the first is awaited, so they load side by side. They must
  // not form a circle, as each bundle in it would wait for the others forever.
  for (const std::string& dependency : entry.dependencies) dependencies.push_back(GetBundle(dependency));
  for (const Future<BundlePtr>& dependency : dependencies) co_await dependency;
  // Lets a frame show the progress so far, and the caller add its handler.
  co_await NextFrame();

  const auto report = [&](float fraction) {
    // Loops over a copy, so a handler may register another one during the call; the new one hears
    // the next report.
    for (const ProgressHandler& handler : std::vector(downloadsInProgress_.at(name).on_progress)) {
      Guarded("a download's progress handler", [&] { handler(fraction); });
    }
  };
  const ParcelDownloadCommand command{.key = {.name = name, .hash = entry.hash},
                                      .use_cache = settings == DownloadSettings::UseCacheIfAvailable,
                                      .OnProgress = report};
  BundlePtr bundle = LoadPackaged(command);
  if (!bundle) bundle = co_await handler_->Download(command);
  if (bundle) {
    BundleCache::KeepOnly(command.key);
    activeBundles_[name] = bundle;
  }
  // The entry is gone before the waiters wake, so one that asks again after a failure starts a new
  // load, while after a success it finds the bundle in activeBundles_.
  downloadsInProgress_.extract(name).mapped().result.Resolve(bundle);
}

BundlePtr ParcelManager::LoadPackaged(const ParcelDownloadCommand& command) const {
  const std::string& name = command.key.name;
  const std::string hash = packaged_manifest_ ? packaged_manifest_->Find(name).hash : "";
  // With the packaged hash "a1" and "b2" in the manifest, RemoteFirst skips the package and
  // PackagedFirst still opens it. Refusing the cache rules out the package too, except under
  // PackagedFirst.
  const bool current = command.use_cache && hash == command.key.hash;
  if (hash.empty() || !(current || defaultPrioritizationStrategy == PrioritizationStrategy::PackagedFirst))
    return nullptr;

  Log::Info("Using the packaged copy of [{}].", name);
  BundlePtr bundle = Bundle::OpenFile(name, PackagedFolder() / platform_ / name, hash, BundleCache::ReceiptFile(name));
  if (!bundle) Log::Warning("The game's package has no usable [{}]; it comes from the cache or the server.", name);
  return bundle;
}

}  // namespace tidemates
