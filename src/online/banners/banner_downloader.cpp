#include "online/banners/banner_downloader.h"

#include "core/app/app.h"
#include "core/state/game.h"
#include "engine/base/strings.h"
#include "engine/net/http.h"

namespace tidemates::BannerDownloader {
namespace {

// The launch waits for each picture.
constexpr Seconds kTimeout = 10s;
// A banner is a picture of a few hundred kilobytes; one past this is refused before it reaches the disk.
constexpr std::size_t kMaxBannerBytes = 2 << 20;

Path Folder() { return App::TemporaryCachePath() / BANNERS_FOLDER; }

}  // namespace

std::optional<Path> GetDiskPath(const std::string& img) {
  if (img.empty() || Contains(img, "..")) return std::nullopt;
  return PathUnder(Folder(), img + ".png");
}

bool IsDownloaded(const std::string& img) {
  const std::optional<Path> file = GetDiskPath(img);
  std::error_code ignored;
  return file && is_regular_file(*file, ignored);
}

Routine Download(std::string img, std::function<void(float)> progress) {
  const std::optional<Path> file = GetDiskPath(img);
  if (!file) co_return Log::Warning("The banner name \"{}\" is refused", img);
  const std::string url = fmt::format("{}/{}/{}.png", Game::Deployment.ServerBucketUrl(), BANNERS_FOLDER, img);
  if (Constants::VERBOSE()) Log::Info("--- Downloading banner: {}", url);

  const HttpCall call = Http::Send({.url = url, .timeout = kTimeout});
  while (!call.Done()) {
    progress(call.Progress());
    co_await NextFrame();
  }
  progress(1);

  if (!call.Response().Ok()) {
    Log::Warning(call.Response().Error());
  } else if (const std::size_t bytes = call.Response().body.size(); bytes > kMaxBannerBytes) {
    Log::Warning("The banner \"{}\" is refused: it takes {} bytes, more than {}", img, bytes, kMaxBannerBytes);
  } else if (WriteFile(*file, call.Response().body)) {
    Log::Info("Banner downloaded at: {}", file->string());
  }
}

std::vector<Path> CachedFiles() {
  std::vector<Path> files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), ignored)) {
    if (entry.is_regular_file(ignored)) files.push_back(entry.path());
  }
  return files;
}

void DeleteCached() {
  for (const Path& file : CachedFiles()) {
    if (Contains(file.string(), "DS_Store")) continue;
    Log::Info("Removing cached banner file: {}", file.string());
    std::error_code ignored;
    remove(file, ignored);
  }
}

}  // namespace tidemates::BannerDownloader
