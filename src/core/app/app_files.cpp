// `App`'s local files and built-in resources.
#include <fmt/ranges.h>

#include <cerrno>
#include <cstring>

#include "core/app/app.h"
#include "engine/assets/resources.h"
#include "engine/base/strings.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite.h"
#include "engine/scene/templates.h"

namespace tidemates {
namespace {

// SaveText puts these three bytes before UTF-8 text; both text loaders take them off again, so
// callers never handle the mark themselves.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kOutsideRoot[] = "the name leaves the data folder";

// Each name followed by "/".
std::string JoinFolders(const Subfolders& subfolders) {
  std::string path;
  for (const std::string& name : subfolders) {
    // An empty name is logged and left out, so {"Events", "", "raffle"} gives "Events/raffle/"
    // without a double slash. An empty list gives an empty string.
    if (name.empty()) {
      Log::Error("Empty or null subfolder: {}", subfolders);
    } else {
      path += name + '/';
    }
  }
  return path;
}

// Expects UTF-8 and writes one '?' per character, not per byte. In "é", bytes C3 A9, the first
// gives '?' and the second is dropped, so "café" becomes "caf?".
std::string ToAscii(std::string_view text) {
  std::string ascii;
  for (const char byte : text) {
    // Continuation bytes have the form 10xxxxxx. The mask also clears the upper bits that a signed
    // char gains when it widens to int, so the comparison holds for either signedness.
    const bool continues_character = (byte & 0xC0) == 0x80;
    if (!continues_character) ascii += (byte & 0x80) == 0 ? byte : '?';
  }
  return ascii;
}

std::optional<Resource> FindBuiltIn(std::string_view filename, const Subfolders& subfolders, ResourceKind kind) {
  return Resources::BuiltIn().Find(App::GetResourcesPath(filename, subfolders), kind);
}

}  // namespace

Path App::PersistentDataPath() { return Platform::Current().Folders().Files(); }
Path App::TemporaryCachePath() { return Platform::Current().Folders().Cache(); }

Path App::ExpandPath(const Path& root, std::string_view filename, const Subfolders& subfolders) {
  const std::string name = JoinFolders(subfolders) + std::string(filename);
  // An empty name stands for the root itself, which CreateSubfolders relies on when its list is
  // empty. An empty Path is the failure signal that SaveText, DeleteFile and CreateSubfolders test
  // for.
  return name.empty() ? root / "" : PathUnder(root, name).value_or(Path());
}

Path App::GetPersistentPath(std::string_view filename, const Subfolders& subfolders) {
  return ExpandPath(PersistentDataPath(), filename, subfolders);
}

Path App::PlayerScreenshotsPath(std::string_view book) {
  const Path folder = GetPersistentPath("SnapshotsHD", {"Books", "BooksData", std::string(book)});
  // Appending "" adds the closing separator: "highward_1" ends in
  // "Books/BooksData/highward_1/SnapshotsHD/". A failed path is handed back empty, so the caller
  // can still tell.
  return folder.empty() ? folder : folder / "";
}

void App::CreateScreenshots(std::string_view /*book*/, bool /*force_screenshots*/, const Action& on_complete) {
  if (on_complete) on_complete();
}

std::optional<std::string> App::LoadText(std::string_view filename, const Subfolders& subfolders,
                                         TextEncoding encoding) {
  // A missing file gives nullopt, while a file without content gives an empty string and a
  // warning.
  const std::optional<std::string> bytes = FileCommit::Read(GetPersistentPath(filename, subfolders));
  if (!bytes) return std::nullopt;
  if (bytes->empty()) Log::Warning("The file {} is empty", filename);
  // The mark goes before the ASCII conversion, which would otherwise turn it into a leading '?'.
  // Empty text saved as UTF-8 still holds the mark's bytes, so it loads as empty without the
  // warning above.
  const std::string_view text = WithoutByteOrderMark(*bytes);
  return encoding == TextEncoding::Ascii ? ToAscii(text) : std::string(text);
}

bool App::SaveText(std::string_view filename, const Subfolders& subfolders, std::string_view content,
                   TextEncoding encoding) {
  const Path path = GetPersistentPath(filename, subfolders);
  if (path.empty()) {
    Log::Error("Error saving at: {}\n{}", filename, kOutsideRoot);
    return false;
  }
  // Comes after the path check, so a refused name creates no folders, and before the write, which
  // needs them. A failure here is only logged; the result of the write decides what is returned.
  CreateSubfolders(subfolders);
  const std::string bytes =
      encoding == TextEncoding::Ascii ? ToAscii(content) : std::string(kByteOrderMark).append(content);
  if (FileCommit::Write(path, bytes)) return true;
  Log::Error("Error saving at: {}\nthe file could not be written", path.string());
  return false;
}

bool App::DeleteFile(std::string_view filename, const Subfolders& subfolders) {
  const Path path = GetPersistentPath(filename, subfolders);
  if (path.empty()) {
    Log::Error("Error deleteing: {}\n{}", filename, kOutsideRoot);
    return false;
  }
  CreateSubfolders(subfolders);
  // No file to delete is an ordinary outcome: false without a log line. Only a failed removal is
  // logged, so false alone does not mean an error.
  if (!FileCommit::Exists(path)) return false;
  if (FileCommit::Remove(path)) return true;
  Log::Error("Error deleteing: {}", path.string());
  return false;
}

void App::CreateSubfolders(const Subfolders& subfolders) {
  // With an empty file name the path is the innermost folder itself, or the data folder when the
  // list is empty.
  const Path folder = GetPersistentPath("", subfolders);
  if (folder.empty()) {
    Log::Error("Cannot create {}: {}", subfolders, kOutsideRoot);
  } else if (!MakeFolders(folder)) {
    // Synced into its parent, so that a file committed into a new folder outlasts a power cut.
    Log::Error("Cannot create {}: {}", folder.string(), std::strerror(errno));
  }
}

std::string App::GetResourcesPath(std::string_view filename, const Subfolders& subfolders) {
  // Only the last extension goes: {"Core"} with "Settings.json" gives "Core/Settings", but
  // "intro.en.json" gives "intro.en". A dot inside a name without an extension cuts it too. The
  // generic form keeps "/" on every platform.
  return JoinFolders(subfolders) + Path(filename).replace_extension().generic_string();
}

std::optional<std::string> App::LoadTextBundled(std::string_view filename, const Subfolders& subfolders,
                                                TextEncoding encoding, bool force_from_resources) {
  if (!force_from_resources) {
    // An empty local file counts as absent and falls through to the built-in text. The encoding
    // applies to the local file only; the built-in text is returned unconverted.
    if (auto text = LoadText(filename, subfolders, encoding); text && !text->empty()) return text;
  }
  const std::string path = GetResourcesPath(filename, subfolders);
  std::optional<std::string> text = LoadBuiltInText(path);
  if (!text) Log::Warning("Error loading from resources: {}", path);
  return text;
}

// The try covers the whole body, so a DataError is logged and becomes nullopt. Callers cannot tell
// a faulty resource from a missing one.
std::optional<std::string> App::LoadBuiltInText(std::string_view path) try {
  const auto resource = Resources::BuiltIn().Find(path, ResourceKind::Text);
  if (!resource) return std::nullopt;
  return std::string(WithoutByteOrderMark(resource->Read()));
} catch (const DataError& error) {
  Log::Error(error.what());
  return std::nullopt;
}

Sprite App::LoadSprite(std::string_view filename, const Subfolders& subfolders) {
  const auto resource = FindBuiltIn(filename, subfolders, ResourceKind::Picture);
  return resource ? Sprite(*resource) : Sprite();
}

Ref<SceneObject> App::LoadTemplate(std::string_view filename, const Subfolders& subfolders) {
  const auto resource = FindBuiltIn(filename, subfolders, ResourceKind::Xml);
  // The qualified name is needed: inside a member of App, plain LoadTemplate would find this
  // function's own name first.
  return resource ? tidemates::LoadTemplate(*resource) : nullptr;
}

}  // namespace tidemates
