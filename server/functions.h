// The backend's HTTP functions, as plain rules.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/base/json.h"

namespace tidemates::server {

// The reply of "checkGameVersion": {platform: link} when `latest` ({platform: {"version", "link"}}) names a newer
// version than the caller's, else an empty object.
Json CheckGameVersion(const Json& latest, const std::string& platform, std::string_view version);

// The reply of "nameFilter": the name with each barred word turned into '*'. A word is barred when it stands alone;
// one listed with a leading '*' also inside other words. Case, and digits that stand in for letters, are ignored.
std::string FilterName(std::string name, std::span<const std::string> barred_words);

}  // namespace tidemates::server
