/*
 * Names the state files after a digest of the backend's settings, then has the accounts and the
 * remote configuration load them; Configure must therefore come first.
 */
#include "services/backend/rest/rest_backend.h"

#include "engine/base/digest.h"
#include "services/operation.h"

namespace tidemates::services {

Future<Status> RestBackend::CheckDependencies() {
  // `server_` counts only when tokens come from the local backend, so naming a server leaves a
  // hosted project's file names unchanged.
  const std::string server = settings_.token_url.starts_with(kLocalBackend) ? server_ : "";
  const std::string scope =
      ToHex(Sha256(server + " " + settings_.token_url + " " + settings_.project_id)).substr(0, 12);
  auth_.Restore(folder_ / ("session-" + scope + ".json"));
  remote_config_.Restore(folder_ / ("parameters-" + scope + ".json"));
  return Later(this, Success());
}

}  // namespace tidemates::services
