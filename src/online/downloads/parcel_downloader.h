// Fetches bundles from one server folder through the bundle cache, a few at a time, and outlasts a bad connection.
#pragma once

#include <functional>
#include <string>

#include "engine/assets/bundle_cache.h"
#include "engine/async/task.h"
#include "engine/net/http_message.h"

namespace tidemates {

// Takes a fraction from 0 to 1.
using ProgressHandler = std::function<void(float)>;

struct ParcelDownloadCommand {
  static constexpr int MAX_RETRY_COUNT = 99999;

  BundleKey key;
  // False fetches it anew; the hash is checked all the same.
  bool use_cache = true;
  int max_retries = MAX_RETRY_COUNT;
  ProgressHandler OnProgress = nullptr;
};

class ParcelDownloader {
 public:
  static constexpr Seconds RETRY_WAIT_PERIOD = 1s;
  static constexpr int MAX_SIMULTANEOUS_DOWNLOADS = 4;
  static constexpr int RETRY_ON_ERRORS[] = {0, 200, 503};

  // `base_uri` ends with "/".
  explicit ParcelDownloader(std::string base_uri) : baseUri_(std::move(base_uri)) {}

  // Null when the bundle cannot be had. The task must not be stopped while the downloader is still in use.
  Task<BundlePtr> Download(ParcelDownloadCommand command);

 private:
  bool UsesCache(const ParcelDownloadCommand& command) const;
  void LogRequest(const ParcelDownloadCommand& command) const;
  Task<HttpResponse> TransferInTurn(std::string url, Path file, ProgressHandler on_progress);

  std::string baseUri_;
  // Transfers are numbered as they are asked for, and start in that order.
  int transfers_asked_ = 0;
  int transfers_ended_ = 0;
  bool cachingDisabled_ = false;
};

}  // namespace tidemates
