// The boot manifest, which names the server folder of the current bundle set and lists its bundles, and the three
// places it can come from: the server, the copy kept from the last fetch, and the one packaged with the game.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/task.h"
#include "engine/base/files.h"
#include "engine/base/schema.h"

namespace tidemates {

enum class DownloadError { None = 0, UnableToDownload = 1 };
ENUM_NAMES(DownloadError, None, UnableToDownload)

struct ServerBoot {
  struct Package {
    static void Describe(Schema<Package>& schema);

    std::string file;
    int kb = 0;
  };

  static void Describe(Schema<ServerBoot>& schema);

  // The last segment of `URL`; none when that is empty.
  std::optional<std::string> ExtractBundleVersion() const;
  std::string BundleVersion() const { return ExtractBundleVersion().value_or(""); }

  std::string URL;
  std::vector<Package> assets;
};

struct ServerBootDownloadResponse {
  bool Succeeded() const { return error == DownloadError::None && serverBoot; }

  std::optional<ServerBoot> serverBoot;
  DownloadError error = DownloadError::None;
};

namespace ServerBootDownloader {

enum class CacheSources { Undefined = 0, Local = 1, Remote = 2 };

// Ends with "/".
std::string GetServerURL();
std::string GetPlatformJson();
std::string CacheFilename();
// Of the packaged copy.
Path DefaultDataPath();

// Reads the kept copy, or else the packaged one, as soon as a valid deployment is selected.
void Initialize();
const std::optional<ServerBoot>& CachedData();
CacheSources CacheSource();
bool IsCached();

// Without an answer from the server it gives the copy read at start-up. `timeout` is for each of three requests.
Task<ServerBootDownloadResponse> FetchServerBoot(Seconds timeout);
Task<std::optional<std::string>> DownloadServerBoot(Seconds timeout);
// A manifest without an address counts as faulty.
std::optional<ServerBoot> TryParseServerBoot(std::string_view json);

std::optional<std::string> LoadDefaultData();
std::optional<std::string> LoadCachedData();
void SaveCacheData(std::string_view json);

}  // namespace ServerBootDownloader
}  // namespace tidemates
