// The pictures of remotely added banners, kept in the cache folder from one launch to the next.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/base/files.h"

namespace tidemates::BannerDownloader {

inline constexpr char BANNERS_FOLDER[] = "banners";

// None for an empty name, or one that would leave the folder.
std::optional<Path> GetDiskPath(const std::string& img);
bool IsDownloaded(const std::string& img);
// One attempt; a failure is logged and leaves no file. `progress` hears fractions up to 1.
Routine Download(std::string img, std::function<void(float)> progress);

std::vector<Path> CachedFiles();
void DeleteCached();

}  // namespace tidemates::BannerDownloader
