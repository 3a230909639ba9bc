// A request for a small text that is repeated until it succeeds or its attempts are used up.
#pragma once

#include <optional>
#include <string>

#include "engine/async/task.h"

namespace tidemates {

struct KilnWebRequestRetryPolicy {
  static constexpr int kUnlimited = -1;

  int maxRetries = 0;  // counts the first attempt too
  Seconds delayBetweenRetries{};
};

class KilnDownloadWebRequestDispatcher {
 public:
  explicit KilnDownloadWebRequestDispatcher(KilnWebRequestRetryPolicy retry_policy) : retryPolicy_(retry_policy) {}

  int MaxAttempts() const;
  // The body of the answer; none when every attempt failed. The dispatcher must outlast the task.
  Task<std::optional<std::string>> ExecuteWithRetry(std::string url, std::string method, Seconds timeout,
                                                    bool use_http_continue) const;

 private:
  KilnWebRequestRetryPolicy retryPolicy_;
};

}  // namespace tidemates
