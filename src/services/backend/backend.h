// The cloud backend: accounts, the tree and document databases, remote configuration and HTTP functions.
#pragma once

#include <string>
#include <string_view>

#include "services/backend/auth.h"
#include "services/backend/documents.h"
#include "services/backend/remote_config.h"
#include "services/backend/settings.h"
#include "services/backend/tree_database.h"
#include "services/services.h"

namespace tidemates::services {

class Backend : public Service {
 public:
  // Call it as soon as the deployment is chosen; until then the local backend is meant.
  virtual void Configure(BackendSettings settings) = 0;
  virtual const BackendSettings& Settings() const = 0;

  // Makes the backend usable and brings back the last launch's user and parameters. It needs no network.
  virtual Future<Status> CheckDependencies() = 0;

  virtual services::Auth& Auth() = 0;
  virtual TreeDatabase& Tree() = 0;
  virtual services::Documents& Documents() = 0;
  virtual services::RemoteConfig& RemoteConfig() = 0;

  // The address of "mm", "checkGameVersion" or "nameFilter", to which a query is added for `Http::Send`.
  std::string FunctionUrl(std::string_view name) const { return Settings().functions_url + "/" + std::string(name); }
};

}  // namespace tidemates::services
