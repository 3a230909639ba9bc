// The game's files by logical path: '/'-separated, without extension, in any case ("Popups/PopupInfo").
// A path is only ever a key into an index, so none can leave its root.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/files.h"

namespace tidemates {

// Files of different kinds may share a path.
enum class ResourceKind {
  Text,     // json, csv, txt
  Bytes,    // bytes
  Xml,      // templates, scenes, clips, style sheets
  Picture,  // png, jpg
  Sound,    // wav, ogg
  Font,     // ttf, otf
};

class ResourceSource;

// One file that was found. It keeps its source open.
struct Resource {
  std::shared_ptr<const ResourceSource> source;
  // As its source spells it, with the extension.
  std::string file;

  // Throws `DataError`.
  std::string Read() const;
  // The last part of the logical path, in its own case.
  std::string Name() const;
  // Differs between files, and between two sources that hold the same path: a key for caches.
  std::string Identity() const;
};

// A set of files: the built-in folder or a bundle.
class ResourceSource : public std::enable_shared_from_this<ResourceSource> {
 public:
  virtual ~ResourceSource() = default;

  std::optional<Resource> Find(std::string_view path, ResourceKind kind) const;
  // What lies in or below `folder` ("" for everything), ordered by path.
  std::vector<Resource> List(std::string_view folder, ResourceKind kind) const;
  // Every lower-case logical path, once.
  std::vector<std::string> Paths() const;

 protected:
  ResourceSource();

  // `file` is relative, with its extension. A file of no known kind is passed over.
  void Index(std::string file);

 private:
  friend struct Resource;

  virtual std::optional<std::string> ReadIndexed(const std::string& file) const = 0;

  int id_;
  std::map<std::pair<std::string, ResourceKind>, std::string> files_;
};

// The files below `root`, as they are now.
std::shared_ptr<ResourceSource> OpenFolder(const Path& root);

namespace Resources {

// Where the build put the game's data: it holds builtin/, packaged/ and server/.
Path ShareFolder();

const ResourceSource& BuiltIn();

// Mounted sources are searched before the built-in one, the newest first.
void Mount(std::shared_ptr<const ResourceSource> source);
void Unmount(const ResourceSource* source);

std::optional<Resource> Find(std::string_view path, ResourceKind kind);
// Throws a `DataError` that names the path.
Resource Require(std::string_view path, ResourceKind kind);
std::vector<Resource> List(std::string_view folder, ResourceKind kind);

// Without a byte-order mark.
std::optional<std::string> LoadText(std::string_view path);

}  // namespace Resources
}  // namespace tidemates
