#include "engine/net/http.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/files.h"
#include "engine/net/client/curl_transport.h"
#include "engine/scene/frame.h"

namespace tidemates {
namespace {

struct Client {
  std::vector<std::weak_ptr<HttpExchange>> calls;
  std::map<std::string, HttpHandler> mounts;
  std::map<std::string, std::string> aliases;
  std::function<std::optional<HttpResponse>(const HttpRequest&)> interceptor;
  std::function<void(const HttpRequest&, HttpResponse&)> answer_hook;
  NetworkCondition condition = NetworkCondition::On;
  std::chrono::milliseconds patience{};
  std::optional<CurlTransport> sockets;  // Made on first need: a game with its own backend has none.
};

Client& TheClient() {
  static Client client;
  return client;
}

// The scheme and host of an address.
std::string Origin(const std::string& url) {
  const size_t host = url.find("://");
  return host == url.npos ? "" : url.substr(0, url.find_first_of("/?", host + 3));
}

// Puts the body of an answer from this process where the request wants it.
void Deliver(HttpExchange& exchange, HttpResponse response) {
  const Path source = std::exchange(response.body_file, {});
  const Path& target = exchange.request.save_to;
  if (target.empty() || !response.Ok()) {
    if (!source.empty()) response.body = ReadFile(source).value();
    return exchange.Finish(std::move(response));
  }
  std::error_code error;
  const bool saved = source.empty()
                         ? WriteFile(target, std::exchange(response.body, {}))
                         : copy_file(source, target, std::filesystem::copy_options::overwrite_existing, error);
  exchange.Finish(saved ? std::move(response) : StorageFailure());
}

void Dispatch(Client& client, const std::shared_ptr<HttpExchange>& exchange) {
  const HttpRequest& request = exchange->request;
  if (client.interceptor) {
    if (std::optional<HttpResponse> response = client.interceptor(request))
      return Deliver(*exchange, *std::move(response));
  }
  exchange->review = client.answer_hook;
  const std::string origin = Origin(request.url);
  if (const auto mount = client.mounts.find(origin); mount != client.mounts.end()) {
    HttpResponse response = mount->second(request);
    if (exchange->review) exchange->review(request, response);
    return Deliver(*exchange, std::move(response));
  }
  const auto alias = client.aliases.find(origin);
  if (!client.sockets) client.sockets.emplace();
  exchange->on_socket = true;
  client.sockets->Start(
      exchange, alias == client.aliases.end() ? request.url : alias->second + request.url.substr(origin.size()));
}

void Advance(Client& client, const std::shared_ptr<HttpExchange>& exchange) {
  if (client.condition == NetworkCondition::Off) {
    exchange->Finish(HttpResponse::Failed(HttpFailure::Connection, "No network connection"));
  } else if (exchange->on_socket) {
    return;
  } else if (client.condition == NetworkCondition::Hang) {
    const Seconds limit = exchange->request.timeout > 0s ? exchange->request.timeout : kStallLimit;
    if (DeviceClock().Uptime() - exchange->started >= limit) {
      exchange->Finish(HttpResponse::Failed(HttpFailure::TimedOut, "Timeout was reached"));
    }
  } else if (!Guarded("sending a request", [&] { Dispatch(client, exchange); })) {
    exchange->Finish(HttpResponse::Failed(HttpFailure::Connection, "The request could not be sent"));
  }
}

Task<HttpResponse> Await(HttpCall call) {
  co_await WaitUntil([&call] { return call.Done(); });
  co_return call.Response();
}

const FrameHook kPollHook(FramePhase::Network, &Http::Poll);

}  // namespace

bool HttpCall::Done() const { return exchange_->response.has_value(); }

const HttpResponse& HttpCall::Response() const { return exchange_->response.value(); }

float HttpCall::Progress() const {
  if (Done() && Response().Ok()) return 1;
  if (exchange_->expected == 0) return 0;
  return std::min(1.0f, static_cast<float>(exchange_->received) / static_cast<float>(exchange_->expected));
}

std::int64_t HttpCall::ReceivedBytes() const {
  return std::max(exchange_->received, Done() ? std::ssize(Response().body) : 0);
}

void HttpCall::Abort() const { exchange_->Finish(HttpResponse::Failed(HttpFailure::Aborted, "Request aborted")); }

Task<HttpResponse> HttpCall::operator co_await() const { return Await(*this); }

namespace Http {

HttpCall Send(HttpRequest request) {
  const auto exchange = std::make_shared<HttpExchange>();
  exchange->request = std::move(request);
  exchange->started = DeviceClock().Uptime();
  TheClient().calls.push_back(exchange);
  return HttpCall(exchange);
}

void Mount(std::string origin, HttpHandler handler) { TheClient().mounts[std::move(origin)] = std::move(handler); }

void Alias(std::string origin, std::string target) {
  while (target.ends_with('/')) target.pop_back();
  TheClient().mounts.erase(origin);
  TheClient().aliases[std::move(origin)] = std::move(target);
}

void Poll() {
  Client& client = TheClient();
  for (const auto& call : std::exchange(client.calls, {})) {
    const auto exchange = call.lock();
    if (!exchange || exchange->response) continue;
    Advance(client, exchange);
    if (!exchange->response) client.calls.push_back(call);
  }
  if (client.sockets) client.sockets->Poll(client.patience);
}

NetworkCondition Condition() { return TheClient().condition; }

void SetCondition(NetworkCondition condition) { TheClient().condition = condition; }

void SetInterceptor(std::function<std::optional<HttpResponse>(const HttpRequest&)> interceptor) {
  TheClient().interceptor = std::move(interceptor);
}

void SetAnswerHook(std::function<void(const HttpRequest&, HttpResponse&)> hook) {
  TheClient().answer_hook = std::move(hook);
}

void SetPollPatience(std::chrono::milliseconds patience) { TheClient().patience = patience; }

}  // namespace Http
}  // namespace tidemates
