/*
 * Keeps one parsed boot manifest in memory with its JSON text and its source, and replaces them
 * only together, through Adopt. At start-up a coroutine fills them from disk; it waits for a valid
 * deployment because the file name is built from it. FetchServerBoot later downloads a manifest,
 * adopts it and writes it to disk, where the next start-up looks first.
 */
#include "online/downloads/server_boot.h"

#include "core/app/app.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "engine/assets/bundle.h"
#include "engine/base/strings.h"
#include "engine/scene/scenes.h"
#include "online/downloads/web_request_dispatcher.h"

namespace tidemates {

void ServerBoot::Package::Describe(Schema<Package>& schema) {
  schema.Field("file", &Package::file);
  schema.Field("kb", &Package::kb);
}

void ServerBoot::Describe(Schema<ServerBoot>& schema) {
  schema.Field("URL", &ServerBoot::URL);
  schema.Field("assets", &ServerBoot::assets);
}

std::optional<std::string> ServerBoot::ExtractBundleVersion() const {
  const std::string version = URL.substr(URL.rfind('/') + 1);
  Log::Info("--- Bundles version: {}", version);
  return version.empty() ? std::nullopt : std::optional(version);
}

namespace ServerBootDownloader {
namespace {

constexpr char kDataSubfolder[] = "Data";
constexpr KilnWebRequestRetryPolicy kRetryPolicy{.maxRetries = 3, .delayBetweenRetries = 1s};

std::optional<std::string> cached_json;
std::optional<ServerBoot> cached_data;
CacheSources cache_source = CacheSources::Undefined;

// False, with nothing changed, unless `json` is a good manifest.
bool Adopt(const std::optional<std::string>& json, CacheSources source) {
  // Parsed before anything is assigned, so a missing or faulty text leaves the earlier manifest in
  // use.
  std::optional<ServerBoot> parsed = json ? TryParseServerBoot(*json) : std::nullopt;
  if (!parsed) return false;
  cached_json = json;
  cached_data = std::move(parsed);
  cache_source = source;
  return true;
}

Task<> ReadLocalCopies() {
  co_await WaitUntil([] { return Game::Deployment.IsValid(); });
  if (!Adopt(LoadCachedData(), CacheSources::Remote)) Adopt(LoadDefaultData(), CacheSources::Local);
}

const Scenes::StartupHook kHook(&Initialize);

}  // namespace

std::string GetServerURL() {
  const std::string url = Game::Deployment.ServerBucketUrl();
  return url.ends_with('/') ? url : url + '/';
}

std::string GetPlatformJson() {
  return fmt::format("{}{}/{}", Constants::ASSETSBUNDLES_PREFIX, Constants::ASSETSBUNDLES_ROOT,
                     Game::Deployment.BUNDLES_JSON_FILE());
}

// Turns the slashes of the server path into underscores, so "a/b/c.json" becomes the single file
// name "a_b_c.json".
std::string CacheFilename() { return ReplaceAll(GetPlatformJson(), "/", "_"); }

Path DefaultDataPath() { return PackagedFolder() / kDataSubfolder / CacheFilename(); }

void Initialize() { Spawn(ProcessOwner(), ReadLocalCopies()); }

const std::optional<ServerBoot>& CachedData() { return cached_data; }
CacheSources CacheSource() { return cache_source; }
bool IsCached() { return cached_data.has_value(); }

Task<ServerBootDownloadResponse> FetchServerBoot(Seconds timeout) {
  std::optional<std::string> json = co_await DownloadServerBoot(timeout);
  if (!json) json = cached_json;
  // Only a missing answer falls back to the text in memory. One that arrives but does not parse
  // ends in this error, and the manifest in memory stays.
  if (!Adopt(json, CacheSources::Remote)) co_return {.error = DownloadError::UnableToDownload};
  SaveCacheData(*json);
  co_return {.serverBoot = cached_data};
}

Task<std::optional<std::string>> DownloadServerBoot(Seconds timeout) {
  const std::string url = fmt::format("{}{}?p={}", GetServerURL(), GetPlatformJson(), NetworkTime::NowMS());
  // Lives in this coroutine's frame until the awaited request ends, as the dispatcher must outlast
  // its task.
  const KilnDownloadWebRequestDispatcher dispatcher(kRetryPolicy);
  co_return co_await dispatcher.ExecuteWithRetry(url, "GET", timeout, /*use_http_continue=*/false);
}

std::optional<ServerBoot> TryParseServerBoot(std::string_view json) try {
  auto boot = FromJson<ServerBoot>(ParseJson(json));
  // Thrown to reach the handler below, so a blank address is logged and answered like other faulty
  // data.
  if (IsBlank(boot.URL)) throw DataError("it has no \"URL\"");
  return boot;
} catch (const DataError& error) {
  Log::Error("Error parsing ServerBoot JSON {}: {}", GetPlatformJson(), error.what());
  return std::nullopt;
}

std::optional<std::string> LoadDefaultData() { return ReadFile(DefaultDataPath()); }

std::optional<std::string> LoadCachedData() { return App::LoadText(CacheFilename(), {kDataSubfolder}); }

void SaveCacheData(std::string_view json) { App::SaveText(CacheFilename(), {kDataSubfolder}, json); }

}  // namespace ServerBootDownloader
}  // namespace tidemates
