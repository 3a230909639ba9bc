/*
 * Turns the texts of GetString into truths and numbers, parsing afresh at every call.
 */
#include "services/backend/remote_config.h"

#include <algorithm>

#include "engine/base/strings.h"

namespace tidemates::services {

bool RemoteConfig::GetBool(std::string_view name) const {
  static constexpr std::string_view kTruths[] = {"1", "true", "t", "yes", "y", "on"};
  // Anything outside the list is false, the empty text of an unknown parameter included; " On "
  // becomes "on" and is true.
  return std::ranges::count(kTruths, ToLower(Trim(GetString(name)))) > 0;
}

std::int64_t RemoteConfig::GetInteger(std::string_view name) const { return ParseInt64(GetString(name)).value_or(0); }

double RemoteConfig::GetDouble(std::string_view name) const { return ParseDouble(GetString(name)).value_or(0); }

}  // namespace tidemates::services
