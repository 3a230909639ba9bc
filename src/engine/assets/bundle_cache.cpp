/*
 * Turns keys into paths of the form name/version.bundle below one folder and opens what lies there
 * through `Bundle::OpenFile`. A download is written to the path from `IncomingFile`, then checked
 * and renamed into place by `TakeIncoming`, after which `Load` finds it. Receipts lie in a folder
 * beside the cache, so `Clear` leaves them.
 */
#include "engine/assets/bundle_cache.h"

#include <fmt/core.h>

#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/platform/platform.h"

namespace tidemates::BundleCache {
namespace {

constexpr char kExtension[] = ".bundle";

std::optional<Path> FileOf(const BundleKey& key) {
  if (!key.Cacheable() || tidemates::Contains(key.hash, "/")) return std::nullopt;
  // For the name "ui", version 3 gives ui/v3.bundle, and the hash ab12 gives ui/ab12.bundle
  // whatever the version.
  const std::string version = key.hash.empty() ? fmt::format("v{}", key.version) : key.hash;
  return PathUnder(Folder(), key.name + '/' + version + kExtension);
}

}  // namespace

Path Folder() { return Platform::Current().Folders().Cache() / "ParcelCache"; }

void Clear() {
  std::error_code error;
  remove_all(Folder(), error);
  if (error) Log::Error("The bundle cache was not cleared: {}", error.message());
}

bool Contains(const BundleKey& key) {
  const std::optional<Path> file = FileOf(key);
  std::error_code ignored;
  return file && is_regular_file(*file, ignored);
}

BundlePtr Load(const BundleKey& key) {
  const std::optional<Path> file = FileOf(key);
  if (!file) return nullptr;
  BundlePtr bundle = Bundle::OpenFile(key.name, *file, key.hash, ReceiptFile(key.name));
  if (!bundle) Remove(key);
  return bundle;
}

std::optional<Path> IncomingFile(const std::string& name) {
  const std::optional<Path> file = PathUnder(Folder(), name + "/incoming");
  std::error_code ignored;
  if (file) create_directories(file->parent_path(), ignored);
  return file;
}

BundlePtr TakeIncoming(const BundleKey& key, bool keep) {
  const std::optional<Path> incoming = IncomingFile(key.name);
  if (!incoming) return nullptr;
  BundlePtr bundle = Bundle::OpenFile(key.name, *incoming, key.hash, ReceiptFile(key.name));
  // A failure costs only another download.
  std::error_code ignored;
  if (const std::optional<Path> file = FileOf(key); file && bundle && keep) rename(*incoming, *file, ignored);
  // After a rename nothing is left here; otherwise this drops a file that was refused, is not to
  // be kept or could not be moved.
  remove(*incoming, ignored);
  return bundle;
}

// All versions of a name share one receipt, so switching to another version hashes it afresh. An
// empty path means that no receipt is used.
Path ReceiptFile(const std::string& name) {
  return PathUnder(Folder().parent_path() / "ParcelReceipts", name + ".txt").value_or(Path());
}

void Remove(const BundleKey& key) {
  std::error_code ignored;
  if (const std::optional<Path> file = FileOf(key)) remove(*file, ignored);
}

void KeepOnly(const BundleKey& key) {
  if (!Contains(key)) return;
  const Path kept = *FileOf(key);
  std::error_code ignored;
  // Other regular files in the folder go too, even an incoming one, so call this only after the
  // download has been taken.
  for (const Path& file : std::filesystem::directory_iterator(kept.parent_path(), ignored)) {
    if (file != kept && is_regular_file(file, ignored)) remove(file, ignored);
  }
}

}  // namespace tidemates::BundleCache
