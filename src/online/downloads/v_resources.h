// `ResourcesEx` with a cache by path, and loads that are started ahead of time. Asking for a cached asset as another
// type throws.
#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/async/future.h"
#include "online/downloads/resources_ex.h"

namespace tidemates::VResources {

// Lower case, without a leading "assets/".
std::string fixPath(std::string_view path);
void Reset();

// What the templates below are made of. An empty `any` is a missing asset.
using Loader = std::any (*)(const std::string& path);
std::any LoadCached(std::string_view path, Loader load);
void StartLoad(std::string_view path, Loader load);
std::any Adopt(std::string_view path, std::any asset);

template <class Asset>
std::any LoadAny(const std::string& path) {
  Asset asset = ResourcesEx::Load<Asset>(path);
  return asset ? std::any(std::move(asset)) : std::any();
}

template <class Asset>
Asset Load(std::string_view path, bool /*show_err*/ = false) {
  const std::any asset = LoadCached(path, &LoadAny<Asset>);
  return asset.has_value() ? std::any_cast<Asset>(asset) : Asset();
}

// Loads on a later frame, unless that is under way; the next `Load` takes the result.
template <class Asset>
void LoadAsync(std::string_view path) {
  StartLoad(path, &LoadAny<Asset>);
}
std::optional<Future<std::any>> getPendingAsync(std::string_view path);

// Caches `res` unless the path has an asset already, and gives the cached one.
template <class Asset>
Asset LoadRES(std::string_view path, Asset res) {
  return std::any_cast<Asset>(Adopt(path, std::move(res)));
}

template <class Asset>
Asset LoadFromBundle(std::string_view /*path*/) {
  return {};
}

// Decodes the picture that is stored as bytes at `path` + ".png"; the icon of a missing picture when there is none.
Sprite LoadPNG(std::string_view path);

// Above `mem_max` megabytes of allocated memory, gives back what nothing uses any more.
void TryGC(int mem_max);

}  // namespace tidemates::VResources
