/*
 * Keeps variables and flags as plain lists in the order they were added and searches them from the
 * front on each lookup. Text is trimmed when stored and names are trimmed again when asked for, so
 * both sides compare in the same form.
 */
#include "core/config/deployment_environment.h"

#include <algorithm>

#include "engine/base/strings.h"

namespace tidemates {

void DeploymentVariables::Add(std::string_view key, std::string_view value) {
  entries_.push_back({Trim(key), Trim(value)});
}

// The pointer leads into the vector, so a later `Add` can invalidate it. If a name was added
// twice, the first entry answers.
const DeploymentVariables::KeyValue* DeploymentVariables::Find(std::string_view key) const {
  const std::string wanted = Trim(key);
  const auto found =
      std::ranges::find_if(entries_, [&](const KeyValue& entry) { return EqualsIgnoreCase(entry.Key, wanted); });
  return found != entries_.end() ? &*found : nullptr;
}

bool DeploymentVariables::Contains(std::string_view key, std::string_view expected_value) const {
  const KeyValue* entry = Find(key);
  return entry != nullptr && EqualsIgnoreCase(entry->Value, expected_value);
}

std::string DeploymentVariables::GetOr(std::string_view key, std::string_view fallback) const {
  const KeyValue* entry = Find(key);
  return entry != nullptr ? entry->Value : std::string(fallback);
}

void DeploymentFlags::Add(std::string_view flag) { entries_.push_back(Trim(flag)); }

bool DeploymentFlags::IsFlagSet(std::string_view flag) const {
  const std::string wanted = Trim(flag);
  return std::ranges::any_of(entries_, [&](const std::string& entry) { return EqualsIgnoreCase(entry, wanted); });
}

}  // namespace tidemates
