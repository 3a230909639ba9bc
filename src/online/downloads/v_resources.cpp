/*
 * Serves assets from a map keyed by normalised path, which holds them as std::any so that one map
 * fits each asset type. LoadCached looks in the cache, then takes a finished background load, and
 * otherwise loads at once. StartLoad feeds the second step by running the same loader a frame
 * later.
 */
#include "online/downloads/v_resources.h"

#include <malloc.h>

#include <map>

#include "engine/async/routines.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"

namespace tidemates::VResources {
namespace {

std::map<std::string, std::any> resource_cache;
std::map<std::string, Future<std::any>> async_loading;

Task<std::any> LoadNextFrame(std::string path, Loader load) {
  // The path is a by-value parameter, so the coroutine owns its text across this wait.
  co_await NextFrame();
  co_return load(path);
}

// The result of a finished background load.
std::any TakePending(const std::string& path) {
  const auto pending = async_loading.find(path);
  if (pending == async_loading.end()) return {};
  Log::Info("<ASYNC> Hay una carga pendiente del asset:{}", path);
  if (!pending->second.Done()) return {};
  Log::Info("<ASYNC> Completo! Lo meto en el asset cache: {}", path);
  return async_loading.extract(pending).mapped().Get();
}

}  // namespace

// Lower-cased first, so that "Assets/Icons/Fish" loses its prefix too and becomes "icons/fish".
std::string fixPath(std::string_view path) { return std::string(WithoutPrefix(ToLower(path), "assets/")); }

void Reset() {
  resource_cache.clear();
  async_loading.clear();
}

std::any LoadCached(std::string_view path, Loader load) {
  const std::string key = fixPath(path);
  if (const auto cached = resource_cache.find(key); cached != resource_cache.end()) return cached->second;
  std::any asset = TakePending(key);
  // Also reached while a background load is still running: the caller gets the asset now instead
  // of waiting. A missing asset is not cached, so the next request tries again.
  if (!asset.has_value()) asset = load(key);
  if (asset.has_value()) resource_cache[key] = asset;
  return asset;
}

void StartLoad(std::string_view path, Loader load) {
  const std::string key = fixPath(path);
  if (async_loading.contains(key)) return;
  Log::Info("START LOAD ASYNC:{}", key);
  async_loading.emplace(key, Spawn(ProcessOwner(), LoadNextFrame(key, load)));
}

std::optional<Future<std::any>> getPendingAsync(std::string_view path) {
  const auto pending = async_loading.find(fixPath(path));
  return pending != async_loading.end() ? std::optional(pending->second) : std::nullopt;
}

std::any Adopt(std::string_view path, std::any asset) {
  // When the key exists, try_emplace leaves `asset` unused and the result is the earlier entry.
  return resource_cache.try_emplace(fixPath(path), std::move(asset)).first->second;
}

Sprite LoadPNG(std::string_view path) {
  const std::string file = std::string(path) + ".png";
  // Load returns a copy, so moving the bytes out leaves the cached ones whole. The decoded sprite
  // is not cached.
  if (auto bytes = Load<ResourcesEx::TextAsset>(file)) return Sprite(Texture::FromFile(std::move(*bytes), file));
  Log::Warning("<b>VResources.LoadPNG : {}</b>\nFile not found!", path);
  return Load<Sprite>("Icons/missing.icon");
}

void TryGC(int mem_max) {
  const struct mallinfo2 heap = mallinfo2();
  // The shift drops the fraction: with a limit of 512, trimming starts at 513 whole megabytes.
  if (std::cmp_less_equal((heap.uordblks + heap.hblkhd) >> 20, mem_max)) return;
  // An asset is freed with its last user, so all that is left to give back is the allocator's spare memory.
  malloc_trim(0);
}

}  // namespace tidemates::VResources
