// The list of a set of bundles. It travels as the one file of a bundle that is named after the platform.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/digest.h"
#include "engine/base/schema.h"

namespace tidemates {

// 128 bits of the SHA-256 of a bundle's bytes or stream, in hexadecimal.
std::string BundleHash(auto&& content) { return ToHex(Sha256(content).substr(0, 16)); }

struct BundleManifest {
  static constexpr char kFile[] = "manifest.json";

  struct Entry {
    static void Describe(Schema<Entry>& schema) {
      schema.Field("hash", &Entry::hash).Required();
      schema.Field("dependencies", &Entry::dependencies);
    }

    std::string hash;
    // The direct ones.
    std::vector<std::string> dependencies;
  };

  static void Describe(Schema<BundleManifest>& schema) { schema.Field("bundles", &BundleManifest::bundles).Required(); }

  // An empty entry for a bundle that is not listed.
  Entry Find(const std::string& name) const {
    const auto entry = bundles.find(name);
    return entry != bundles.end() ? entry->second : Entry();
  }

  std::map<std::string, Entry> bundles;
};

}  // namespace tidemates
