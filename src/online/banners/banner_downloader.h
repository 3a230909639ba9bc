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
// Of any picture that the backend sends, a banner of the home's or the web shop's: a banner takes a few hundred
// kilobytes, and one past this is refused as it arrives, before it is kept or drawn.
inline constexpr std::size_t kMaxPictureBytes = 2 << 20;

// The picture at `url`, once it has come whole within the bound; nothing when it failed or was refused, which is
// logged naming `name`. `progress` hears fractions up to 1.
Task<std::optional<std::string>> FetchPicture(std::string url, std::string name, Seconds timeout,
                                              std::function<void(float)> progress = {});

// None for an empty name, or one that would leave the folder.
std::optional<Path> GetDiskPath(const std::string& img);
bool IsDownloaded(const std::string& img);
// One attempt; a failure is logged and leaves no file. `progress` hears fractions up to 1.
Routine Download(std::string img, std::function<void(float)> progress);

std::vector<Path> CachedFiles();
void DeleteCached();

}  // namespace tidemates::BannerDownloader
