// HTTP requests and responses as plain values, shared by the client and the local backend.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tidemates {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // For the whole exchange. Zero suits a large download: it then fails only when it stalls.
  std::chrono::duration<double> timeout = std::chrono::seconds(15);
  // When set, the body of a successful answer goes to this file and not into memory. A failure leaves no file.
  std::filesystem::path save_to;

  // The value of a header, whatever its case; empty when absent.
  std::string_view Header(std::string_view name) const;
};

// Why no answer came. `Storage`: the request's file could not be written.
enum class HttpFailure { None, Connection, TimedOut, Aborted, Storage };

struct HttpResponse {
  int status = 0;  // 0 when no answer came.
  std::string body;
  std::string content_type;
  HttpFailure failure = HttpFailure::None;
  std::string failure_detail;
  // A handler may name a file in place of a large body. The client never sees it.
  std::filesystem::path body_file;
  // Beyond the content type; names as the server spelled them.
  std::vector<std::pair<std::string, std::string>> headers;

  static HttpResponse Failed(HttpFailure failure, std::string detail);

  bool Ok() const { return status >= 200 && status < 300; }
  // The value of a header, whatever its case; empty when absent.
  std::string_view Header(std::string_view name) const;
  // A line for the log, empty on success. It never holds the address's query, which may carry a token.
  std::string Error() const;
};

// Anything that answers requests.
using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

}  // namespace tidemates
