// Where the cloud backend lives. The defaults name the local one.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/base/clock.h"

namespace tidemates::services {

// The local backend: inside the game, or at the address given with --server. It is a deployment's DATABASE_URL, and
// with "/storage" its SERVERDATA_URL.
inline const std::string kLocalBackend = "local://backend";

struct BackendSettings {
  std::string project_id = "tidemates";
  std::string api_key = "local";
  std::string app_id = "tidemates";
  std::string identity_url = kLocalBackend + "/identitytoolkit.googleapis.com";
  std::string token_url = kLocalBackend + "/securetoken.googleapis.com";
  std::string remote_config_url = kLocalBackend + "/firebaseremoteconfig.googleapis.com";
  std::string documents_url = kLocalBackend;
  std::string database_url = kLocalBackend;
  std::string functions_url = kLocalBackend + "/tidemates/us-central1";
  std::string ping_url = kLocalBackend + "/ping";
  Seconds timeout = 15s;  // Of each request.

  // Takes each setting from a deployment variable ("DATABASE_URL", "backend/apiKey" and so on; docs/services.md lists
  // them). One that reads as empty keeps its default.
  static BackendSettings FromVariables(const std::function<std::string(std::string_view name)>& variable);
};

}  // namespace tidemates::services
