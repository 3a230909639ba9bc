/*
 * Asks a backend function for its time over HTTP and turns the reply into a timestamp. Request
 * sends the query and hands a good body to ReadReply, which leaves the digits to ParseTime.
 * FetchServerTimeAsync wraps Request, folds a missing result into the empty timestamp and notes
 * the device time of a success in lastFetch; Request called on its own leaves lastFetch alone.
 */
#include "core/time/server_time_fetcher.h"

#include <limits>

#include "core/app/constants.h"
#include "core/time/network_time.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/net/http.h"
#include "services/backend/backend.h"

namespace tidemates::ServerTimeFetcher {
namespace {

// The seconds are the text without its last three digits.
ServerTimestamp ParseTime(std::string_view text) {
  const auto milliseconds = ParseInt64(text);
  // "1700000000123" gives 1700000000 seconds. A text of three characters or fewer has no seconds
  // part, so "999" is refused although its milliseconds read.
  const auto seconds = text.size() > 3 ? ParseInt64(text.substr(0, text.size() - 3)) : std::nullopt;
  if (milliseconds && seconds) return {*milliseconds, *seconds};
  Log::Error("Error parsing server time");
  return {};
}

std::optional<ServerTimestamp> ReadReply(const std::string& body) try {
  if (body.empty()) return std::nullopt;
  const Json time = Member(ParseJson(body), "time");
  if (!time.is_string() || time == "") return std::nullopt;
  const ServerTimestamp timestamp = ParseTime(time.get<std::string>());
  if (Constants::VERBOSE())
    Log::Info("--- Server time: {} parsed {} seconds", time.get<std::string>(), timestamp.seconds);
  return timestamp;
} catch (const DataError& error) {
  Log::Error(error.what());
  return std::nullopt;
}

}  // namespace

Task<std::optional<ServerTimestamp>> Request(Seconds timeout) {
  if (Constants::VERBOSE()) Log::Info("--- Fetch server time");
  HttpRequest request;
  // A random number in the query makes repeated addresses differ, so that a cache on the way does
  // not answer with an old time.
  const int cache_breaker = Random::Int(0, std::numeric_limits<int>::max());
  request.url = fmt::format("{}?r={}", services::Get<services::Backend>().FunctionUrl("mm"), cache_breaker);
  request.timeout = timeout;

  const HttpResponse response = co_await Http::Send(std::move(request));
  if (response.Ok()) co_return ReadReply(response.body);
  Log::Error("Unable to get server time");
  co_return std::nullopt;
}

Task<ServerTimestamp> FetchServerTimeAsync(Seconds timeout) {
  const ServerTimestamp timestamp = (co_await Request(timeout)).value_or(ServerTimestamp());
  if (timestamp.IsValid()) lastFetch = NetworkTime::NowTS();
  co_return timestamp;
}

}  // namespace tidemates::ServerTimeFetcher
