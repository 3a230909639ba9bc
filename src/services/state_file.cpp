/*
 * Loads and saves a service's state so that callers get a JSON object whatever the file holds.
 */
#include "services/state_file.h"

namespace tidemates::services {

Json LoadState(const Path& file) {
  if (std::error_code ignored; !std::filesystem::exists(file, ignored)) return Json::object();
  const std::optional<Json> state =
      TooLargeForSettings(file) ? std::nullopt : TryParseJson(ReadFile(file).value_or(""));
  if (state && state->is_object()) return *state;
  // Reached as well by valid JSON that is not an object, such as a list.
  SetAside(file);
  return Json::object();
}

bool SaveState(const Path& file, const Json& state) { return WriteFile(file, DumpJson(state), FileAccess::OwnerOnly); }

}  // namespace tidemates::services
