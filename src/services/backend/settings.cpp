/*
 * Builds the settings by asking the given function for each variable in a table and laying what it
 * returns over the defaults.
 */
#include "services/backend/settings.h"

#include <utility>

namespace tidemates::services {

BackendSettings BackendSettings::FromVariables(const std::function<std::string(std::string_view)>& variable) {
  // Each row pairs a variable with the member it fills, so a new text setting needs only a row.
  // `timeout` has none and keeps its default.
  static constexpr std::pair<std::string_view, std::string BackendSettings::*> kVariables[] = {
      {"backend/projectId", &BackendSettings::project_id},
      {"backend/apiKey", &BackendSettings::api_key},
      {"backend/appId", &BackendSettings::app_id},
      {"backend/identityUrl", &BackendSettings::identity_url},
      {"backend/tokenUrl", &BackendSettings::token_url},
      {"backend/remoteConfigUrl", &BackendSettings::remote_config_url},
      {"backend/documentsUrl", &BackendSettings::documents_url},
      {"backend/functionsUrl", &BackendSettings::functions_url},
      {"backend/pingUrl", &BackendSettings::ping_url},
      {"DATABASE_URL", &BackendSettings::database_url},
  };
  BackendSettings settings;
  for (const auto& [name, field] : kVariables) {
    std::string value = variable(name);
    while (value.ends_with('/')) value.pop_back();
    if (!value.empty()) settings.*field = std::move(value);
  }
  return settings;
}

}  // namespace tidemates::services
