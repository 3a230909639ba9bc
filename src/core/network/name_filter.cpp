/*
 * Builds and times the backend request that checks a typed name, and tests names and answers
 * locally.
 */
#include "core/network/name_filter.h"

#include <algorithm>

#include "core/util/util.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "services/backend/backend.h"

namespace tidemates::NameFilter {

bool IsPlain(std::string_view name) {
  return std::ranges::all_of(name, [](char c) {
    return c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

// 0 gives 5 seconds, 1 gives 15, 5 gives 55, and 6 would give 65 but is cut to 60.
std::chrono::seconds Timeout(int earlier_requests) {
  return std::chrono::seconds(std::min(earlier_requests * 10 + 5, 60));
}

HttpCall Send(std::string_view name, int earlier_requests) {
  HttpRequest request;
  request.url = services::Get<services::Backend>().FunctionUrl("nameFilter") + "?text=" + Core::Util::MyEscapeURL(name);
  request.timeout = Timeout(earlier_requests);
  Log::Warning("Check Profanity:{}", request.url);
  return Http::Send(std::move(request));
}

// A blank answer counts as a rejection, so a name is not accepted on an empty body.
bool IsRejected(std::string_view answer) { return IsBlank(answer) || Contains(answer, "*"); }

}  // namespace tidemates::NameFilter
