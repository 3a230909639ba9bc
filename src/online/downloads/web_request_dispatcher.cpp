/*
 * Sends one request repeatedly, pausing between attempts, until an answer is good or the policy's
 * count is reached. Failures are logged and not thrown, so the caller sees only a body or none.
 */
#include "online/downloads/web_request_dispatcher.h"

#include <limits>

#include "engine/base/log.h"
#include "engine/net/http.h"

namespace tidemates {

int KilnDownloadWebRequestDispatcher::MaxAttempts() const {
  const bool unlimited = retryPolicy_.maxRetries == KilnWebRequestRetryPolicy::kUnlimited;
  // Unlimited becomes the largest int, which lets the loop below use a plain comparison. A count
  // of 0 sends nothing.
  return unlimited ? std::numeric_limits<int>::max() : retryPolicy_.maxRetries;
}

Task<std::optional<std::string>> KilnDownloadWebRequestDispatcher::ExecuteWithRetry(std::string url, std::string method,
                                                                                    Seconds timeout,
                                                                                    bool use_http_continue) const {
  // Built once in the coroutine's frame, so each attempt repeats the same address and gets the
  // full timeout anew.
  HttpRequest request{.method = std::move(method), .url = std::move(url), .timeout = timeout};
  if (use_http_continue) request.headers.emplace_back("Expect", "100-continue");

  for (int attempts = 0; attempts < MaxAttempts(); ++attempts) {
    const HttpResponse response = co_await Http::Send(request);
    if (response.Ok()) co_return response.body;
    Log::Warning("Suppressing web request error '{}'", response.Error());
    Log::Info("Request failed. Retrying in {} seconds.", retryPolicy_.delayBetweenRetries.count());
    co_await WaitRealtime(retryPolicy_.delayBetweenRetries);
  }
  co_return std::nullopt;
}

}  // namespace tidemates
