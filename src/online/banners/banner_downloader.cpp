/*
 * Fetches banner pictures over HTTP into a folder of the cache and tells which are there.
 * `GetDiskPath` turns a banner's name into its file, and both `IsDownloaded` and `Download` go
 * through its check. `Download` writes the file only once `FetchPicture` has brought the picture
 * whole and within the size bound. The folder itself is the record of what has been fetched.
 */
#include "online/banners/banner_downloader.h"

#include "core/app/app.h"
#include "core/state/game.h"
#include "engine/base/strings.h"
#include "engine/net/http.h"

namespace tidemates::BannerDownloader {
namespace {

// The launch waits for each picture.
constexpr Seconds kTimeout = 10s;

Path Folder() { return App::TemporaryCachePath() / BANNERS_FOLDER; }

}  // namespace

// "summer" becomes "summer.png" in the folder. Two dots anywhere refuse the name, even in "a..b".
std::optional<Path> GetDiskPath(const std::string& img) {
  if (img.empty() || Contains(img, "..")) return std::nullopt;
  return PathUnder(Folder(), img + ".png");
}

bool IsDownloaded(const std::string& img) {
  const std::optional<Path> file = GetDiskPath(img);
  std::error_code ignored;
  return file && is_regular_file(*file, ignored);
}

Task<std::optional<std::string>> FetchPicture(std::string url, std::string name, Seconds timeout,
                                              std::function<void(float)> progress) {
  const HttpCall call = Http::Send({.url = std::move(url), .timeout = timeout});
  while (!call.Done()) {
    // Stopped at once: the rest is never read.
    if (call.ReceivedBytes() > static_cast<std::int64_t>(kMaxPictureBytes)) call.Abort();
    if (progress) progress(call.Progress());
    co_await NextFrame();
  }
  if (progress) progress(1);
  const HttpResponse& response = call.Response();
  // The larger count decides, since the body of a stopped call can be shorter than what was
  // received. It is judged before `Ok`, so that such a call is logged as too large; exactly
  // 2097152 bytes still pass.
  const std::size_t bytes = std::max<std::size_t>(response.body.size(), call.ReceivedBytes());
  if (bytes > kMaxPictureBytes) {
    Log::Warning("The picture \"{}\" is refused: it takes more than {} bytes", name, kMaxPictureBytes);
    co_return std::nullopt;
  }
  if (!response.Ok()) {
    Log::Warning("The picture \"{}\" did not come: {}", name, response.Error());
    co_return std::nullopt;
  }
  co_return response.body;
}

Routine Download(std::string img, std::function<void(float)> progress) {
  const std::optional<Path> file = GetDiskPath(img);
  if (!file) co_return Log::Warning("The banner name \"{}\" is refused", img);
  const std::string url = fmt::format("{}/{}/{}.png", Game::Deployment.ServerBucketUrl(), BANNERS_FOLDER, img);
  if (Constants::VERBOSE()) Log::Info("--- Downloading banner: {}", url);
  const std::optional<std::string> picture = co_await FetchPicture(url, img, kTimeout, std::move(progress));
  if (picture && WriteFile(*file, *picture)) Log::Info("Banner downloaded at: {}", file->string());
}

std::vector<Path> CachedFiles() {
  std::vector<Path> files;
  std::error_code ignored;
  // Without the folder the error code leaves the iterator at its end, and the list is empty.
  // `DeleteCached` removes files from the finished list, not while the folder is being walked.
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
