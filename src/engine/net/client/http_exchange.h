// The state of one call, shared by its handle and the transport that carries it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/base/clock.h"
#include "engine/net/http_message.h"

namespace tidemates {

// How long a request without a time-out may go without progress.
inline constexpr Seconds kStallLimit = 30s;

inline HttpResponse StorageFailure() {
  return HttpResponse::Failed(HttpFailure::Storage, "The file cannot be written");
}

struct HttpExchange {
  HttpRequest request;
  std::optional<HttpResponse> response;
  std::int64_t received = 0;  // Bytes.
  std::int64_t expected = 0;  // Bytes; 0 when unknown.
  Seconds started{};          // Uptime.
  bool on_socket = false;
  // Sees the answer that the network gives, before the caller does (`Http::SetAnswerHook`).
  std::function<void(const HttpRequest&, HttpResponse&)> review;

  // The network's answer, which `review` sees first.
  void Answer(HttpResponse outcome) {
    if (response) return;
    if (review) review(request, outcome);
    Finish(std::move(outcome));
  }

  // The first outcome counts.
  void Finish(HttpResponse outcome) {
    if (response) return;
    response = std::move(outcome);
    std::error_code ignored;
    if (!response->Ok() && !request.save_to.empty()) remove(request.save_to, ignored);
  }
};

}  // namespace tidemates
