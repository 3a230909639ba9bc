/*
 * Fetches a bundle from the cache or else the server, and goes round again after a pause until it
 * has one, the retries run out or the failure is not worth another try. All calls on one
 * downloader share two things: the counters that limit simultaneous transfers, and a flag that
 * ends reading from the cache once a transfer has brought no usable bundle.
 */
#include "online/downloads/parcel_downloader.h"

#include <algorithm>

#include "engine/async/time.h"
#include "engine/base/log.h"
#include "engine/net/http.h"

namespace tidemates {
namespace {

constexpr Seconds kStallTime = 5s;

Task<HttpResponse> Transfer(std::string url, Path file, ProgressHandler on_progress) {
  const HttpCall call = Http::Send({.url = std::move(url), .timeout = 0s, .save_to = std::move(file)});
  std::int64_t received = 0;
  Seconds last_activity = Time::Now();
  while (!call.Done()) {
    if (on_progress && call.Progress() < 1) on_progress(call.Progress());
    if (std::exchange(received, call.ReceivedBytes()) != call.ReceivedBytes()) last_activity = Time::Now();
    // Only a standstill ends the call: a slow transfer goes on as long as bytes arrived within the
    // last 5 seconds. After the abort the loop still waits for Done, so the response is read from
    // a finished call.
    if (Time::Now() - last_activity >= kStallTime) {
      Log::Warning("Connection issue detected. Download rate is too low.");
      call.Abort();
    }
    co_await NextFrame();
  }
  co_return call.Response();
}

bool WorthRetrying(const HttpResponse& response) {
  return response.failure != HttpFailure::Storage &&
         std::ranges::count(ParcelDownloader::RETRY_ON_ERRORS, response.status) > 0;
}

}  // namespace

Task<BundlePtr> ParcelDownloader::Download(ParcelDownloadCommand command) {
  const BundleKey& key = command.key;
  const std::string url = baseUri_ + key.name;
  const std::optional<Path> incoming = BundleCache::IncomingFile(key.name);
  if (!incoming) co_return nullptr;
  for (int retries = 0;; ++retries) {
    LogRequest(command);
    if (BundlePtr cached = UsesCache(command) ? BundleCache::Load(key) : nullptr) co_return cached;

    const HttpResponse response = co_await TransferInTurn(url, *incoming, command.OnProgress);
    if (!response.Ok()) {
      Log::Error("Error downloading [{}]: [{}] [{}]", url, response.status, response.Error());
      // The first transfer is not a retry, so max_retries of 2 allows three failed transfers.
      if (retries >= command.max_retries || !WorthRetrying(response)) {
        Log::Info("skip retry");
        if (response.failure != HttpFailure::None) Log::Error("Error downloading [{}]: [{}]", url, response.Error());
        co_return nullptr;
      }
      Log::Warning("Retrying [{}] in [{}] seconds...", url, RETRY_WAIT_PERIOD.count());
    } else if (BundlePtr bundle = BundleCache::TakeIncoming(key, command.use_cache)) {
      // The flag is shared and stays set: the first unusable arrival earns another round, a later
      // one ends in null, whichever bundle it is for.
      co_return bundle;
    } else if (std::exchange(cachingDisabled_, true)) {
      Log::Warning("[{}] arrived without a usable bundle although caching is disabled. Giving up.", url);
      co_return nullptr;
    } else {
      Log::Warning("[{}] arrived without a usable bundle. Retrying with caching disabled.", url);
    }
    co_await Wait(RETRY_WAIT_PERIOD);
  }
}

bool ParcelDownloader::UsesCache(const ParcelDownloadCommand& command) const {
  return !cachingDisabled_ && command.use_cache && command.key.Cacheable();
}

void ParcelDownloader::LogRequest(const ParcelDownloadCommand& command) const {
  const BundleKey& key = command.key;
  const std::string url = baseUri_ + key.name;
  const char* state = BundleCache::Contains(key) ? "cached" : "uncached";
  if (!UsesCache(command)) {
    Log::Info("GetParcel [{}].", url);
  } else if (key.hash.empty()) {
    Log::Info("GetParcel [{}] v[{}] [{}].", state, key.version, url);
  } else {
    Log::Info("GetParcel [{}] [{}] [{}].", state, url, key.hash);
  }
}

Task<HttpResponse> ParcelDownloader::TransferInTurn(std::string url, Path file, ProgressHandler on_progress) {
  const int number = transfers_asked_++;
  // Numbers 0 to 3 start at once and number 4 waits until one transfer has ended, since 4 < 1 + 4.
  // A task stopped before the increment below would hold its place for good.
  co_await WaitUntil([&] { return number < transfers_ended_ + MAX_SIMULTANEOUS_DOWNLOADS; });
  HttpResponse response = co_await Transfer(std::move(url), std::move(file), std::move(on_progress));
  ++transfers_ended_;
  co_return response;
}

}  // namespace tidemates
