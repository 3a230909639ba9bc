/*
 * Checks a zip file before its entries are served as resources. With a hash, the whole file is
 * hashed unless its receipt still matches; without one, each entry is read through once. Refusals
 * travel as `DataError`: `OpenFile` and `ReadManifest` turn them into a warning and an empty
 * result, while `ReadIndexed` passes them on.
 */
#include "engine/assets/bundle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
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
    // A dependency that the manifest does not list is never in `waiting`, so it holds nothing up.
    // If A needs B and B needs C, C goes first, then B, then A; if C also needs A, nothing is
    // erased and all three remain.
    return std::ranges::none_of(manifest.bundles.at(name).dependencies, is_waiting);
  };
  while (std::erase_if(waiting, is_free) > 0) continue;
  return !waiting.empty();
}

// Changes when the file is written or replaced, but not when it is renamed.
std::string ReceiptText(const Path& file, std::string_view hash) {
  struct stat status{};
  if (::stat(file.c_str(), &status) != 0) throw DataError("it cannot be read");
  // Inode, size and time survive a rename, so the receipt written for an incoming download still
  // fits once the cache has moved it.
  return fmt::format("{} {} {} {}.{:09}", hash, status.st_ino, status.st_size, status.st_mtim.tv_sec,
                     status.st_mtim.tv_nsec);
}

// A receipt must not survive a power cut that the file's content does not.
bool Sync(const Path& file) {
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool synced = ::fsync(descriptor) == 0 || errno == EROFS || errno == EINVAL;
  ::close(descriptor);
  return synced;
}

void RequireHash(const Path& file, std::string_view hash, const Path& receipt) {
  // Taken before hashing: if the file changes meanwhile, the receipt holds the old state and will
  // not match next time.
  const std::string text = ReceiptText(file, hash);
  if (!receipt.empty() && ReadFile(receipt) == text) return;
  if (BundleHash(std::ifstream(file, std::ios::binary)) != hash) throw DataError("its hash is not the expected one");
  // A failure is logged, and costs only another check.
  if (!receipt.empty() && Sync(file)) std::ignore = WriteFile(receipt, text);
}

}  // namespace

BundlePtr Bundle::OpenFile(const std::string& name, const Path& file, std::string_view hash, const Path& receipt) try {
  if (std::error_code ignored; !is_regular_file(file, ignored)) return nullptr;
  if (!hash.empty()) RequireHash(file, hash, receipt);
  const BundlePtr bundle(new Bundle(name, file, receipt));
  if (hash.empty()) {
    for (const std::string& entry : bundle->archive_.Names()) bundle->archive_.Read(entry);
  }
  return bundle;
} catch (const DataError& error) {
  Log::Warning("The bundle {} is refused: {}", name, error.what());
  std::error_code ignored;
  remove(receipt, ignored);
  return nullptr;
}

Bundle::Bundle(std::string name, const Path& file, Path receipt)
    : name_(std::move(name)), receipt_(std::move(receipt)), archive_(file) {
  for (std::string& entry : archive_.Names()) Index(std::move(entry));
}

std::optional<std::string> Bundle::ReadIndexed(const std::string& file) const try {
  return archive_.Read(file);
} catch (const DataError&) {
  std::error_code ignored;
  // Damage on the disk need not change the file's size or time, so the receipt could still match
  // and hide it.
  remove(receipt_, ignored);
  throw;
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
