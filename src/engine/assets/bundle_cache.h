// Downloaded bundles on the device, each under its hash or a version number. Names and keys come from a server: one
// that would leave the cache's folder is never found and never stored.
#pragma once

#include <optional>
#include <string>

#include "engine/assets/bundle.h"
#include "engine/base/files.h"

namespace tidemates {

// Which version of a bundle. The hash counts when there is one; with neither, nothing is cached.
struct BundleKey {
  bool Cacheable() const { return !hash.empty() || version != 0; }

  std::string name;
  std::string hash = {};
  unsigned version = 0;
};

namespace BundleCache {

Path Folder();
void Clear();

bool Contains(const BundleKey& key);
// Null when it is not there. A damaged copy is dropped.
BundlePtr Load(const BundleKey& key);
// Where a download of the bundle is to be written, in a folder that exists.
std::optional<Path> IncomingFile(const std::string& name);
// Opens the incoming file, which becomes the cached copy when it is sound and `keep` is set, and is dropped otherwise.
BundlePtr TakeIncoming(const BundleKey& key, bool keep);
// For `Bundle::OpenFile`, wherever the bundle lies.
Path ReceiptFile(const std::string& name);
void Remove(const BundleKey& key);
// Drops the bundle's other versions, provided that this one is there.
void KeepOnly(const BundleKey& key);

}  // namespace BundleCache
}  // namespace tidemates
