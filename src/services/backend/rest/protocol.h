// What the backend's REST protocols share.
#pragma once

#include <string>

#include "engine/async/task.h"
#include "engine/base/json.h"
#include "engine/net/http_message.h"
#include "services/backend/settings.h"

namespace tidemates::services {

HttpRequest JsonRequest(std::string method, std::string url, const Json& body, const BackendSettings& settings);

// Each throws a `ServiceError`: for no answer or a refusal, and the latter two also for a body that is no JSON.
void RequireSuccess(const HttpResponse& response);
Json ReadReply(const HttpResponse& response);
Task<Json> Exchange(HttpRequest request);

[[noreturn]] void ThrowBadReply();

}  // namespace tidemates::services
