// The backend's word filter for the names that a player types.
#pragma once

#include <string_view>

#include "engine/net/http.h"

namespace tidemates::NameFilter {

// Whether it holds only ASCII letters, digits and blanks, as an empty name does.
bool IsPlain(std::string_view name);

// 5 seconds, and 10 more for each earlier request from the same dialog, up to a minute.
std::chrono::seconds Timeout(int earlier_requests);
// The answer's body is the name, with '*' for each letter that was rejected.
HttpCall Send(std::string_view name, int earlier_requests);
bool IsRejected(std::string_view answer);

}  // namespace tidemates::NameFilter
