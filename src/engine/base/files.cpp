#include "engine/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/log.h"
#include "engine/base/strings.h"

namespace tidemates {
namespace {

class Descriptor {
 public:
  Descriptor(const Path& path, int flags, mode_t mode = 0) : fd_(::open(path.c_str(), flags | O_CLOEXEC, mode)) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }

  explicit operator bool() const { return fd_ >= 0; }
  int Get() const { return fd_; }

 private:
  int fd_;
};

bool WriteAndSync(const Path& path, std::string_view content, FileAccess access) {
  const Descriptor file(path, O_WRONLY | O_CREAT | O_TRUNC, access == FileAccess::OwnerOnly ? 0600 : 0644);
  if (!file) return false;
  while (!content.empty()) {
    const ssize_t written = ::write(file.Get(), content.data(), content.size());
    if (written < 0 && errno != EINTR) return false;
    if (written > 0) content.remove_prefix(written);
  }
  return ::fsync(file.Get()) == 0;
}

}  // namespace

std::optional<std::string> ReadFile(const Path& path) {
  const Descriptor file(path, O_RDONLY);
  if (!file) return std::nullopt;
  std::string content;
  if (struct stat status{}; ::fstat(file.Get(), &status) == 0 && S_ISREG(status.st_mode))
    content.reserve(status.st_size);
  char block[1 << 16];
  while (true) {
    const ssize_t count = ::read(file.Get(), block, sizeof block);
    if (count == 0) return content;
    if (count < 0 && errno != EINTR) return std::nullopt;
    if (count > 0) content.append(block, count);
  }
}

bool WriteFile(const Path& path, std::string_view content, FileAccess access) {
  const Path folder = path.has_parent_path() ? path.parent_path() : ".";
  const Path temporary = Path(path) += ".tmp";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  if (!WriteAndSync(temporary, content, access) || ::rename(temporary.c_str(), path.c_str()) != 0) {
    Log::Error("Could not write {}: {}", path.string(), std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself survives a power cut only once the folder is synced.
  if (const Descriptor entry(folder, O_RDONLY | O_DIRECTORY); entry) ::fsync(entry.Get());
  return true;
}

bool TooLargeForSettings(const Path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return !error && size > kMaxSettingsBytes;
}

std::optional<Path> SetAside(const Path& path) {
  std::error_code error;
  Path aside = Path(path) += kSetAsideMark;
  for (int number = 2; std::filesystem::exists(aside, error); ++number) {
    aside = Path(path) += fmt::format("{}{}", kSetAsideMark, number);
  }
  std::filesystem::rename(path, aside, error);
  if (error) {
    Log::Error("Could not set {} aside: {}", path.string(), error.message());
    return std::nullopt;
  }
  Log::Warning("{} cannot be read and was kept as {}", path.string(), aside.filename().string());
  return aside;
}

std::optional<Path> PathUnder(const Path& root, std::string_view name) {
  if (name.starts_with('/') || name.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) {
    return std::nullopt;
  }
  for (const std::string& part : Split(name, '/')) {
    if (part == "..") return std::nullopt;
  }
  return root / name;
}

Path ProgramFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

}  // namespace tidemates
