// The process's HTTP client, which the frame loop drives.
//
//   const HttpResponse response = co_await Http::Send({.url = address, .timeout = 10s});
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/task.h"
#include "engine/net/http_message.h"

namespace tidemates {

struct HttpExchange;

// A request under way. It ends on a later frame, always, and is aborted when the last copy of this handle goes, as
// when the routine that awaits it is stopped.
class [[nodiscard]] HttpCall {
 public:
  explicit HttpCall(std::shared_ptr<HttpExchange> exchange) : exchange_(std::move(exchange)) {}

  bool Done() const;
  // Only once `Done`.
  const HttpResponse& Response() const;
  // Of the download, from 0 to 1; it stays 0 while the length is unknown.
  float Progress() const;
  std::int64_t ReceivedBytes() const;
  // Ends the call now with `HttpFailure::Aborted`.
  void Abort() const;

  Task<HttpResponse> operator co_await() const;

 private:
  std::shared_ptr<HttpExchange> exchange_;
};

// Off fails every request; Hang answers none, leaving each to its time-out.
enum class NetworkCondition { On, Off, Hang };

namespace Http {

// Speaks http and https (with certificates verified), and whatever is mounted.
HttpCall Send(HttpRequest request);

// Addresses at `origin` (such as "local://backend") are answered by `handler` in this process, with no socket.
void Mount(std::string origin, HttpHandler handler);
// Addresses at `origin` go to `target` (such as "http://host:8080") instead.
void Alias(std::string origin, std::string target);

// Moves every call on. The frame loop does it.
void Poll();

// For tests.
NetworkCondition Condition();
void SetCondition(NetworkCondition condition);
// Sees each request first, and may answer it in the network's place.
void SetInterceptor(std::function<std::optional<HttpResponse>(const HttpRequest&)> interceptor);
// Sees each answer of the network or of a mount before the caller does, and may change it. Answers of the interceptor
// pass it by.
void SetAnswerHook(std::function<void(const HttpRequest&, HttpResponse&)> hook);
// Lets each `Poll` wait this long for open sockets, so that a virtual clock does not outrun a real server.
void SetPollPatience(std::chrono::milliseconds patience);

}  // namespace Http
}  // namespace tidemates
