// Reading and writing whole files so that a player's data survives a kill or a full disk.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tidemates {

using Path = std::filesystem::path;

// Nothing when the file is missing or cannot be read.
std::optional<std::string> ReadFile(const Path& path);

enum class FileAccess { Everyone, OwnerOnly };

// Writes beside `path`, syncs and renames, making folders as needed. On failure, which is logged, the old file stays.
[[nodiscard]] bool WriteFile(const Path& path, std::string_view content, FileAccess access = FileAccess::Everyone);

// A file of settings far larger than any that the game writes is damage, which every later write would carry along.
inline constexpr std::uintmax_t kMaxSettingsBytes = 4 << 20;
// Whether the file exists and is larger than that.
bool TooLargeForSettings(const Path& path);

// Renames a file that cannot be read to a free name holding `kSetAsideMark`, and gives that name.
std::optional<Path> SetAside(const Path& path);
inline constexpr std::string_view kSetAsideMark = ".unreadable";

// `root / name`, or nothing when `name` is absolute, holds ".." or otherwise could leave `root`.
std::optional<Path> PathUnder(const Path& root, std::string_view name);

// The folder of the running program.
Path ProgramFolder();

}  // namespace tidemates
