/*
 * Lets the files of downloaded bundles answer to logical paths ahead of the general registry. An
 * import records each resource under its name below the resource folder, notes in `files` which
 * bundle has it, and mounts the collection; every lookup here goes through FindAny, which reads
 * that note. `files` and `bundles` must change together, since a bundle named in the first is
 * fetched from the second with at(), which throws if it is absent.
 */
#include "online/downloads/resources_ex.h"

#include <map>

#include "engine/base/strings.h"
#include "engine/scene/templates.h"

namespace tidemates::ResourcesEx {
namespace {

constexpr char kLogPrefix[] = "<color=white>DOWNLOAD MANAGER</color> - ";

struct ResourceItem {
  std::string fullPath;
  std::string bundleName;
};

// "icons/logo.png" gives "icons/logo"; a name without a dot comes back whole, as substr then runs
// to the end.
std::string WithoutExtension(const std::string& name) { return name.substr(0, name.rfind('.')); }

// A bundle's files under their logical paths.
class ImportedBundle final : public ResourceSource {
 public:
  void Add(std::string file, Resource original) {
    // Stored before Index takes the name by move; ReadIndexed relies on each indexed name being in
    // the map.
    originals_.insert_or_assign(file, std::move(original));
    Index(std::move(file));
  }

 private:
  std::optional<std::string> ReadIndexed(const std::string& file) const override { return originals_.at(file).Read(); }

  std::map<std::string, Resource> originals_;
};

// By lower-case logical path, and by name.
std::map<std::string, ResourceItem> files;
std::map<std::string, std::shared_ptr<ImportedBundle>> bundles;

// The file's name below its resource folder; none for a file outside them.
std::optional<std::string> LogicalFile(const std::string& file) {
  const std::string lower = ToLower(file);
  for (const std::string_view folder : {AB_HEADER2, AB_HEADER3}) {
    // The comparison ignores case but the cut is made in the original, so for a folder "root/" the
    // file "Root/Icons/A.png" gives "Icons/A.png".
    if (lower.starts_with(folder)) return file.substr(folder.size());
  }
  if (!lower.starts_with(AB_HEADER_SC)) {
    Log::Warning("{}Invalid resource path!: {}", kLogPrefix, WithoutExtension(lower));
  }
  return std::nullopt;
}

// What was registered before a failure stays.
void Register(const std::string& bundle_name, const ResourceSource& bundle, ImportedBundle& imported) try {
  using enum ResourceKind;
  for (const ResourceKind kind : {Text, Bytes, Xml, Picture, Sound, Font}) {
    for (const Resource& resource : bundle.List("", kind)) {
      const std::optional<std::string> file = LogicalFile(resource.file);
      if (!file) continue;
      imported.Add(*file, resource);
      // The key has no extension, so "a.png" and "a.txt" share an entry; it only leads to the
      // bundle, where the kind picks the file. When two bundles hold the same path, the one
      // imported last answers.
      files[ToLower(WithoutExtension(*file))] = {ToLower(resource.file), bundle_name};
    }
  }
} catch (const std::exception& error) {
  Log::Warning("{}Invalid resource process!: {}", kLogPrefix, error.what());
}

// The first of `kinds` that there is.
std::optional<Resource> FindAny(std::string_view path, std::initializer_list<ResourceKind> kinds) {
  const auto item = files.find(ToLower(path));
  const bool downloaded = item != files.end();
  for (const ResourceKind kind : kinds) {
    // A path noted in `files` is sought in that bundle alone. If it has none of the kinds, the
    // general registry is not tried and the result is empty.
    auto resource = downloaded ? bundles.at(item->second.bundleName)->Find(path, kind) : Resources::Find(path, kind);
    if (resource) return resource;
  }
  if (downloaded) Log::Warning("ERROR - Parcel Mismatch?{}", item->second.fullPath);
  return std::nullopt;
}

void Open(std::string_view path, TextAsset& text) {
  const auto resource = FindAny(path, {ResourceKind::Text, ResourceKind::Bytes});
  if (!resource) return;
  text = resource->Read();
  if (!resource->file.ends_with(".bytes")) text = std::string(WithoutByteOrderMark(*text));
}

void Open(std::string_view path, Sprite& sprite) {
  if (const auto resource = Find(path, ResourceKind::Picture)) sprite = Sprite(*resource);
}

void Open(std::string_view path, TexturePtr& texture) { texture = LoadSprite(path).GetTexture(); }

void Open(std::string_view path, Ref<SceneObject>& root) {
  // The qualified name picks the loader that takes a Resource, not this namespace's own, which
  // takes a path and leads back here.
  if (const auto resource = Find(path, ResourceKind::Xml)) root = tidemates::LoadTemplate(*resource);
}

}  // namespace

// Nothing found and an exception look alike to the caller: both give an empty asset, but only the
// exception is logged as an error here.
template <class Asset>
Asset Load(std::string_view path) try {
  Asset asset;
  Open(path, asset);
  return asset;
} catch (const std::exception& error) {
  Log::Error("EXCEPTION IN RESOURCES:{}", error.what());
  return {};
}

// The template's body is visible only in this file, so a further asset type needs both an Open
// overload and a line here.
template TextAsset Load(std::string_view);
template Sprite Load(std::string_view);
template TexturePtr Load(std::string_view);
template Ref<SceneObject> Load(std::string_view);

TextAsset LoadText(std::string_view path) { return Load<TextAsset>(path); }
Sprite LoadSprite(std::string_view path) { return Load<Sprite>(path); }
Ref<SceneObject> LoadTemplate(std::string_view path) { return Load<Ref<SceneObject>>(path); }
std::optional<Resource> Find(std::string_view path, ResourceKind kind) { return FindAny(path, {kind}); }

void ImportBundleResources(const std::string& bundle_name, const ResourceSource& bundle) {
  const auto imported = std::make_shared<ImportedBundle>();
  if (const auto earlier = std::exchange(bundles[bundle_name], imported)) {
    Resources::Unmount(earlier.get());
    // On a repeated import the old paths go before Register adds the new ones. The other way round
    // would erase the new entries, as they carry the same bundle name.
    std::erase_if(files, [&](const auto& entry) { return entry.second.bundleName == bundle_name; });
  }

  Register(bundle_name, bundle, *imported);
  Resources::Mount(imported);
}

void CleanStatics() {
  // Unmounting comes first, since `bundles` supplies the pointers for it.
  for (const auto& [name, bundle] : bundles) Resources::Unmount(bundle.get());
  files.clear();
  bundles.clear();
}

void Reset() {
  CleanStatics();
  Log::Info("{}EDITOR LOAD DEBUG IS DISABLED.", kLogPrefix);
}

}  // namespace tidemates::ResourcesEx
