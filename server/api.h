// What the backend's endpoints share: the request as they see it, refusals and replies.
#pragma once

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/json.h"
#include "engine/net/http_message.h"
#include "engine/net/url.h"

namespace tidemates::server {

inline constexpr size_t kMaxBodyBytes = 4 << 20;
// Of a sign-in's, a token's or the parameters' request, which are a few hundred bytes.
inline constexpr size_t kMaxSmallBodyBytes = 64 << 10;
inline constexpr int kMaxJsonDepth = 64;

struct Call {
  const HttpRequest& request;
  Url url;
  std::string tail;  // The path after the route's prefix.
  TimePoint now;
  std::string_view address;  // Where the request came from, as bytes; none for the game's own backend.
};

// A refusal: the caller gets the status and the reason.
class ApiError : public std::runtime_error {
 public:
  ApiError(int status, const std::string& reason) : std::runtime_error(reason), status_(status) {}
  int Status() const { return status_; }

 private:
  int status_;
};

// Strict JSON of bounded depth and width, or a 400.
Json ParseBody(std::string_view body);
// JSON that the backend stored itself, bounded by what it took in; built, as a body is, in time proportional to its
// size.
Json ParseStored(std::string_view text);
HttpResponse JsonReply(const Json& value, int status = 200);
// The non-empty pieces of a '/'-separated path.
std::vector<std::string> PathSegments(std::string_view path);

}  // namespace tidemates::server
