// The cloud backend over its public REST protocols, whether hosted or local.
#pragma once

#include "services/backend/backend.h"
#include "services/backend/rest/rest_auth.h"
#include "services/backend/rest/rest_documents.h"
#include "services/backend/rest/rest_remote_config.h"
#include "services/backend/rest/rest_tree_database.h"

namespace tidemates::services {

class RestBackend final : public Backend {
 public:
  // What is kept in `folder` is kept apart for each project and each `server` (what stands behind `kLocalBackend`), so
  // a visit to another backend neither shows it a token nor costs the player the account on this one.
  explicit RestBackend(Path folder, std::string server = "") : folder_(std::move(folder)), server_(std::move(server)) {}

  void Configure(BackendSettings settings) override { settings_ = std::move(settings); }
  const BackendSettings& Settings() const override { return settings_; }
  Future<Status> CheckDependencies() override;

  services::Auth& Auth() override { return auth_; }
  TreeDatabase& Tree() override { return tree_; }
  services::Documents& Documents() override { return documents_; }
  services::RemoteConfig& RemoteConfig() override { return remote_config_; }

 private:
  Path folder_;
  std::string server_;
  BackendSettings settings_;
  RestAuth auth_{settings_};
  RestTreeDatabase tree_{settings_, auth_};
  RestDocuments documents_{settings_, auth_};
  RestRemoteConfig remote_config_{settings_};
};

}  // namespace tidemates::services
