#include "engine/net/client/curl_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "engine/base/strings.h"

namespace tidemates {
namespace {

constexpr size_t kMaxResponseBytes = 256 << 20;
constexpr long kMaxRedirects = 5;
// A server may answer faster than frames come; each round takes one buffer from every socket.
constexpr long kBufferBytes = 512 << 10;
constexpr size_t kMaxHeaders = 100;

// Takes a body into memory, or into the file when that is open.
struct Sink {
  static size_t Append(char* data, size_t size, size_t count, void* target) {
    Sink& sink = *static_cast<Sink*>(target);
    const size_t bytes = size * count;
    if ((sink.received += bytes) > kMaxResponseBytes) return 0;
    if (sink.file.is_open()) return sink.file.write(data, static_cast<std::streamsize>(bytes)) ? bytes : 0;
    sink.body.append(data, bytes);
    return bytes;
  }

  // Those of the last answer: a redirect starts them again.
  static size_t AddHeader(char* data, size_t size, size_t count, void* target) {
    Sink& sink = *static_cast<Sink*>(target);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) sink.headers.clear();
    const size_t colon = line.find(':');
    if (colon != line.npos && sink.headers.size() < kMaxHeaders) {
      sink.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return size * count;
  }

  std::string body;
  std::ofstream file;
  size_t received = 0;
  std::vector<std::pair<std::string, std::string>> headers;
};

HttpResponse Outcome(CURL* easy, CURLcode result, Sink& sink) {
  if (sink.file.is_open()) sink.file.close();
  if (!sink.file) return StorageFailure();
  if (result != CURLE_OK) {
    return HttpResponse::Failed(result == CURLE_OPERATION_TIMEDOUT ? HttpFailure::TimedOut : HttpFailure::Connection,
                                curl_easy_strerror(result));
  }
  long status = 0;
  const char* type = nullptr;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type);
  return {.status = static_cast<int>(status),
          .body = std::move(sink.body),
          .content_type = type ? type : "",
          .headers = std::move(sink.headers)};
}

}  // namespace

struct CurlTransport::Transfer {
  CURLM* multi;
  std::weak_ptr<HttpExchange> exchange;
  CURL* easy = curl_easy_init();
  curl_slist* headers = nullptr;
  Sink sink;

  Transfer(CURLM* owner, std::weak_ptr<HttpExchange> carried) : multi(owner), exchange(std::move(carried)) {}
  Transfer(const Transfer&) = delete;
  ~Transfer() {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }

  void Configure(const HttpRequest& request, const std::string& url) {
    const char* protocols = "http,https";
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, url.starts_with("http:") ? protocols : "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.method == "GET" ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kBufferBytes);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Sink::Append);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Sink::AddHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &sink);
    if (!request.save_to.empty()) sink.file.open(request.save_to, std::ios::binary);

    const long stall_seconds = static_cast<long>(kStallLimit.count());
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::chrono::ceil<std::chrono::milliseconds>(request.timeout).count()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, stall_seconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, stall_seconds);

    if (request.method == "HEAD") {
      curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (request.method != "GET") {
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.data());
    }
    headers = curl_slist_append(headers, "Expect:");  // No wait for a 100 Continue.
    for (const auto& [name, value] : request.headers) {
      const std::string line = name + ": " + value;
      if (line.find_first_of("\r\n") == line.npos) headers = curl_slist_append(headers, line.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  }
};

CurlTransport::CurlTransport() : multi_(nullptr, [](void* multi) { curl_multi_cleanup(multi); }) {
  if (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) multi_.reset(curl_multi_init());
  if (!multi_) throw std::runtime_error("the HTTP library cannot start");
}

CurlTransport::~CurlTransport() = default;

void CurlTransport::Start(const std::shared_ptr<HttpExchange>& exchange, const std::string& url) {
  Transfer& transfer = transfers_.emplace_back(multi_.get(), exchange);
  transfer.Configure(exchange->request, url);
  if (!transfer.sink.file) return exchange->Finish(StorageFailure());
  if (const CURLMcode result = curl_multi_add_handle(multi_.get(), transfer.easy); result != CURLM_OK) {
    exchange->Finish(HttpResponse::Failed(HttpFailure::Connection, curl_multi_strerror(result)));
  }
}

void CurlTransport::Poll(std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  Step();
  while (!transfers_.empty() && std::chrono::steady_clock::now() < deadline) {
    curl_multi_poll(multi_.get(), nullptr, 0, static_cast<int>(patience.count()), nullptr);
    Step();
  }
}

void CurlTransport::Step() {
  if (transfers_.empty()) return;
  int count = 0;
  curl_multi_perform(multi_.get(), &count);
  while (const CURLMsg* message = curl_multi_info_read(multi_.get(), &count)) {
    const auto transfer = std::ranges::find(transfers_, message->easy_handle, &Transfer::easy);
    if (const auto exchange = transfer->exchange.lock()) {
      exchange->received = static_cast<std::int64_t>(transfer->sink.received);
      exchange->Answer(Outcome(transfer->easy, message->data.result, transfer->sink));
    }
  }
  std::erase_if(transfers_, [](const Transfer& transfer) {
    const auto exchange = transfer.exchange.lock();
    if (!exchange || exchange->response) return true;
    curl_off_t length = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    exchange->expected = std::max<curl_off_t>(length, 0);
    exchange->received = static_cast<std::int64_t>(transfer.sink.received);
    return false;
  });
}

}  // namespace tidemates
