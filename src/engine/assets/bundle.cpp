#include "engine/assets/bundle.h"

#include <algorithm>
#include <set>

#include "engine/base/log.h"

namespace tidemates {
namespace {

// Sets aside the bundles that wait for no other, until none is left or the rest wait for one another.
bool HasCircle(const BundleManifest& manifest) {
  std::set<std::string> waiting;
  for (const auto& [name, entry] : manifest.bundles) waiting.insert(name);
  const auto is_waiting = [&](const std::string& name) { return waiting.contains(name); };
  const auto is_free = [&](const std::string& name) {
    return std::ranges::none_of(manifest.bundles.at(name).dependencies, is_waiting);
  };
  while (std::erase_if(waiting, is_free) > 0) continue;
  return !waiting.empty();
}

}  // namespace

BundlePtr Bundle::Open(const std::string& name, std::string bytes, std::string_view hash) try {
  if (!hash.empty() && BundleHash(bytes) != hash) throw DataError("its hash is not the expected one");
  const BundlePtr bundle(new Bundle(name, std::move(bytes)));
  if (hash.empty()) {
    for (const std::string& file : bundle->archive_.Names()) bundle->archive_.Read(file);
  }
  return bundle;
} catch (const DataError& error) {
  Log::Warning("The bundle {} is refused: {}", name, error.what());
  return nullptr;
}

BundlePtr Bundle::OpenFile(const std::string& name, const Path& file, std::string_view hash) {
  std::optional<std::string> bytes = ReadFile(file);
  return bytes ? Open(name, std::move(*bytes), hash) : nullptr;
}

Bundle::Bundle(std::string name, std::string bytes) : name_(std::move(name)), archive_(std::move(bytes)) {
  for (std::string& file : archive_.Names()) Index(std::move(file));
}

std::optional<BundleManifest> Bundle::ReadManifest() const try {
  auto manifest = FromJson<BundleManifest>(ParseJson(archive_.Read(BundleManifest::kFile)));
  if (HasCircle(manifest)) throw DataError("its dependencies go in a circle");
  return manifest;
} catch (const DataError& error) {
  Log::Warning("The manifest {} is refused: {}", name_, error.what());
  return std::nullopt;
}

}  // namespace tidemates
