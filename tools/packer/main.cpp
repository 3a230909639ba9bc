// Packs the staged content into bundles, and writes them with both manifests for the server and for the game's package.
//
//   tidemates-pack SET.json STAGED SHARE
//
// Each folder in STAGED/game and STAGED/books becomes the bundle "game/<folder>". docs/content.md describes SET.json.

#include <fmt/core.h>

#include <algorithm>
#include <set>

#include "engine/assets/bundle_manifest.h"
#include "engine/assets/zip_archive.h"
#include "engine/base/files.h"

namespace tidemates {
namespace {

namespace fs = std::filesystem;

// Where the game's resource registry expects a bundle's assets.
constexpr char kAssetFolder[] = "assets/0 game content/resourcesab/";

using Files = std::map<std::string, std::string>;

// The settings in SET.json, matched to members by the names given in Describe. Without onDemand
// and dependencies both stay empty, so each bundle goes into the package and none lists a
// dependency.
struct BundleSet {
  static void Describe(Schema<BundleSet>& schema) {
    schema.Field("server", &BundleSet::server).Required();
    schema.Field("bucket", &BundleSet::bucket).Required();
    schema.Field("folder", &BundleSet::folder).Required();
    schema.Field("version", &BundleSet::version).Required();
    schema.Field("platform", &BundleSet::platform).Required();
    schema.Field("bootManifest", &BundleSet::bootManifest).Required();
    schema.Field("onDemand", &BundleSet::onDemand);
    schema.Field("dependencies", &BundleSet::dependencies);
  }

  std::string server;
  std::string bucket;
  std::string folder;
  std::string version;
  std::string platform;
  std::string bootManifest;
  std::vector<std::string> onDemand;
  std::map<std::string, std::vector<std::string>> dependencies;
};

// Throws on a failed read, so no asset is packed as a silent blank.
std::string Read(const Path& file) {
  std::optional<std::string> content = ReadFile(file);
  if (!content) throw DataError(file.string() + " cannot be read");
  return std::move(*content);
}

void Write(const Path& file, std::string_view content) {
  if (!WriteFile(file, content)) throw DataError(file.string() + " cannot be written");
}

// The bundles' bytes by name.
Files PackBundles(const Path& staged) {
  Files bundles;
  for (const char* family : {"game", "books"}) {
    for (const Path& folder : fs::directory_iterator(staged / family)) {
      Files files;
      for (const Path& file : fs::recursive_directory_iterator(folder)) {
        // Keys are relative to the bundle's folder: STAGED/game/ui/Popups/A.xml lands in the
        // bundle "game/ui" as "assets/0 game content/resourcesab/Popups/A.xml".
        if (is_regular_file(file)) files[kAssetFolder + file.lexically_relative(folder).string()] = Read(file);
      }
      // A folder without files makes no bundle. The name leaves out the family, so a folder in
      // books must not share its name with one in game, or its bundle takes the other's place.
      if (!files.empty()) bundles["game/" + folder.filename().string()] = ZipArchive::Pack(files);
    }
  }
  return bundles;
}

std::string PackManifest(const BundleSet& set, const Files& bundles) {
  BundleManifest manifest;
  for (const auto& [name, bytes] : bundles) manifest.bundles[name].hash = BundleHash(bytes);
  for (const auto& [name, dependencies] : set.dependencies) {
    for (const std::string& dependency : dependencies) {
      // Checked even when the bundle that has the dependencies was not packed. Such an owner is
      // skipped below, since indexing the manifest by its name would add an entry without a hash.
      if (!bundles.contains(dependency)) throw DataError(fmt::format("{} needs the unknown {}", name, dependency));
    }
    if (bundles.contains(name)) manifest.bundles[name].dependencies = dependencies;
  }
  return ZipArchive::Pack({{BundleManifest::kFile, DumpJson(ToJson(manifest), 2)}});
}

std::string BootManifest(const BundleSet& set, const Files& bundles) {
  Json assets = Json::array();
  // Sizes round up to whole units of 1024 bytes: 1024 bytes give 1 and 1025 give 2.
  for (const auto& [name, bytes] : bundles) assets.push_back({{"file", name}, {"kb", (bytes.size() + 1023) / 1024}});
  const std::string url = fmt::format("{}/{}/{}/{}", set.server, set.bucket, set.folder, set.version);
  return DumpJson({{"URL", url}, {"assets", assets}}, 2);
}

void Publish(const BundleSet& set, Files bundles, const Path& share) {
  const Path served = share / "server" / set.bucket / set.folder;
  const Path packaged = share / "packaged";
  // Both trees are cleared first so that bundles of an earlier run don't linger, and because
  // copy_file below throws if its target exists.
  remove_all(served);
  remove_all(packaged);

  const std::string boot = BootManifest(set, bundles);
  Write(served / set.bootManifest, boot);
  Write(packaged / "Data" / (set.folder + '_' + set.bootManifest), boot);

  // The manifest joins the bundles only now: it can't hold its own hash, and the boot manifest
  // made above lists just the content bundles.
  bundles.emplace(set.platform, PackManifest(set, bundles));
  for (const auto& [name, bytes] : bundles) {
    const Path file = served / set.version / set.platform / name;
    Write(file, bytes);
    // On-demand bundles are left out of the package but keep their entries in both manifests.
    if (std::ranges::count(set.onDemand, name) > 0) continue;
    const Path copy = packaged / set.platform / name;
    create_directories(copy.parent_path());
    copy_file(file, copy);
  }
}

}  // namespace
}  // namespace tidemates

int main(int argc, char** argv) try {
  using namespace tidemates;
  if (argc != 4) throw std::invalid_argument("usage: tidemates-pack SET.json STAGED SHARE");
  // Both arguments are built before Publish starts to delete, so a malformed SET.json or an
  // unreadable asset leaves the last output in place.
  Publish(FromJson<BundleSet>(ParseJson(Read(argv[1]))), PackBundles(argv[2]), argv[3]);
} catch (const std::exception& error) {
  fmt::print(stderr, "tidemates-pack: {}\n", error.what());
  return 1;
}
