/*
 * Loads bundles through `pcm` and remembers by name those that came. The list version awaits the
 * single one for each name in turn and fits its progress into that name's share of the whole.
 */
#include "online/downloads/bundle_downloader.h"

#include "core/util/remap.h"

namespace tidemates {

REGISTER_COMPONENT(BundleDownloader);

float BundleDownloader::Remap(float value, float from_min, float from_max, float to_min, float to_max) {
  if (from_min == from_max) return to_min;
  return RemapRange(value, from_min, from_max, to_min, to_max);
}

Task<> BundleDownloader::DownloadBundlesAsync(std::vector<std::string> names, ProgressHandler progress) {
  const auto count = static_cast<float>(names.size());
  float done = 0;
  for (const std::string& name : names) {
    const float from = done / count;
    const float to = ++done / count;
    progress(from);
    // Of four bundles the second has the share from 0.25 to 0.5, so at half it reports 0.375.
    co_await DownloadBundleAsync(name, [=](float fraction) { progress(Remap(fraction, 0, 1, from, to)); });
    progress(to);
  }
}

Task<BundlePtr> BundleDownloader::DownloadBundleAsync(std::string name, ProgressHandler progress) {
  BundlePtr bundle;
  try {
    const Future<BundlePtr> request = pcm->GetBundle(name);
    if (progress) pcm->RegisterDownloadProgressHandler(name, std::move(progress));
    bundle = co_await request;
  } catch (const std::exception& error) {
    Log::Error("Failed to load asset bundle: {}", error.what());
  }
  // A failed bundle is not recorded, so `IsDownloaded` stays false unless an earlier load
  // succeeded.
  if (bundle) loadedBundles_[name] = bundle;
  co_return bundle;
}

}  // namespace tidemates
