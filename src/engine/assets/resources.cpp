/*
 * Finds files through an index that each source fills while it is constructed. The functions in
 * `Resources` walk one list of sources, newest mount first and built-in last. A found `Resource`
 * shares ownership of its source, so it can still be read after an unmount; sources must therefore
 * be held by `std::shared_ptr`.
 */
#include "engine/assets/resources.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/base/error.h"
#include "engine/base/strings.h"

namespace tidemates {
namespace {

// Keep these in lower case, as `Index` compares them with a lowered name. Extensions of one kind
// share a key: of a.json and a.csv in one source, `Find` gives the one indexed last.
constexpr std::pair<std::string_view, ResourceKind> kExtensions[] = {
    {".json", ResourceKind::Text},   {".csv", ResourceKind::Text},  {".txt", ResourceKind::Text},
    {".bytes", ResourceKind::Bytes}, {".xml", ResourceKind::Xml},   {".png", ResourceKind::Picture},
    {".jpg", ResourceKind::Picture}, {".wav", ResourceKind::Sound}, {".ogg", ResourceKind::Sound},
    {".ttf", ResourceKind::Font},    {".otf", ResourceKind::Font},
};

class FolderSource final : public ResourceSource {
 public:
  explicit FolderSource(Path root) : root_(std::move(root)) {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_, error)) {
      if (entry.is_regular_file(error)) Index(entry.path().lexically_relative(root_).string());
    }
  }

 private:
  std::optional<std::string> ReadIndexed(const std::string& file) const override { return ReadFile(root_ / file); }

  Path root_;
};

// In search order; the built-in source is the last.
std::vector<std::shared_ptr<const ResourceSource>>& Sources() {
  // Never destroyed, so code that runs while the program exits can still reach the list.
  static auto& sources =
      *new std::vector<std::shared_ptr<const ResourceSource>>{OpenFolder(Resources::ShareFolder() / "builtin")};
  return sources;
}

}  // namespace

std::string Resource::Read() const {
  auto content = source->ReadIndexed(file);
  if (!content) throw DataError(fmt::format("{} cannot be read", file));
  return std::move(*content);
}

std::string Resource::Name() const { return Path(file).stem().string(); }

std::string Resource::Identity() const { return fmt::format("{}:{}", source->id_, file); }

ResourceSource::ResourceSource() {
  static int count = 0;
  // Ids are not reused, so a bundle that is opened again gets new cache keys.
  id_ = ++count;
}

void ResourceSource::Index(std::string file) {
  const std::string lower = ToLower(file);
  for (const auto& [extension, kind] : kExtensions) {
    // Popups/PopupInfo.XML is stored under popups/popupinfo and `Xml`; the value keeps the
    // spelling that reading the file needs.
    if (lower.ends_with(extension)) files_[{lower.substr(0, lower.size() - extension.size()), kind}] = file;
  }
}

std::optional<Resource> ResourceSource::Find(std::string_view path, ResourceKind kind) const {
  const auto entry = files_.find({ToLower(path), kind});
  if (entry == files_.end()) return std::nullopt;
  return Resource{shared_from_this(), entry->second};
}

std::vector<Resource> ResourceSource::List(std::string_view folder, ResourceKind kind) const {
  const std::string prefix = ToLower(folder) + (folder.empty() || folder.ends_with('/') ? "" : "/");
  std::vector<Resource> found;
  // The slash in the prefix keeps popups2/a out of popups. Keys sort by path first and `Text` is
  // the lowest kind, so this starts at the first match and all matches lie together.
  for (auto entry = files_.lower_bound({prefix, {}}); entry != files_.end(); ++entry) {
    if (!entry->first.first.starts_with(prefix)) break;
    if (entry->first.second == kind) found.push_back({shared_from_this(), entry->second});
  }
  return found;
}

std::vector<std::string> ResourceSource::Paths() const {
  std::vector<std::string> paths;
  for (const auto& [key, file] : files_) {
    // The kinds of one path are neighbours in the map, so comparing with the last path is enough.
    if (paths.empty() || paths.back() != key.first) paths.push_back(key.first);
  }
  return paths;
}

std::shared_ptr<ResourceSource> OpenFolder(const Path& root) { return std::make_shared<FolderSource>(root); }

namespace Resources {

Path ShareFolder() { return ProgramFolder().parent_path() / "share" / "tidemates"; }

const ResourceSource& BuiltIn() { return *Sources().back(); }

void Mount(std::shared_ptr<const ResourceSource> source) {
  // Mounting a bundle again moves it to the front instead of listing it twice.
  Unmount(source.get());
  Sources().insert(Sources().begin(), std::move(source));
}

void Unmount(const ResourceSource* source) {
  // The built-in source stays, as `BuiltIn` relies on it being last.
  if (source != &BuiltIn()) std::erase_if(Sources(), [source](const auto& other) { return other.get() == source; });
}

std::optional<Resource> Find(std::string_view path, ResourceKind kind) {
  for (const auto& source : Sources()) {
    if (auto found = source->Find(path, kind)) return found;
  }
  return std::nullopt;
}

Resource Require(std::string_view path, ResourceKind kind) {
  auto found = Find(path, kind);
  if (!found) throw DataError(fmt::format("there is no resource \"{}\"", path));
  return std::move(*found);
}

std::vector<Resource> List(std::string_view folder, ResourceKind kind) {
  std::map<std::string, Resource> by_path;
  for (const auto& source : Sources()) {
    // The first source to offer a file keeps it, so newer mounts win. The key includes the
    // extension: a.png and a.jpg from two sources are both listed, though `Find` gives only one.
    for (const Resource& resource : source->List(folder, kind)) by_path.try_emplace(ToLower(resource.file), resource);
  }
  std::vector<Resource> found;
  for (const auto& [path, resource] : by_path) found.push_back(resource);
  return found;
}

std::optional<std::string> LoadText(std::string_view path) {
  const auto resource = Find(path, ResourceKind::Text);
  if (!resource) return std::nullopt;
  return std::string(WithoutByteOrderMark(resource->Read()));
}

}  // namespace Resources
}  // namespace tidemates
