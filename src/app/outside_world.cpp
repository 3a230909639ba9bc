#include "app/outside_world.h"

#include "engine/assets/resources.h"
#include "engine/base/log.h"
#include "engine/net/http.h"
#include "server/backend.h"
#include "services/backend/rest/rest_backend.h"
#include "services/connectivity/backend_connectivity.h"
#include "services/stand_in/stand_in.h"

namespace tidemates {

EmbeddedBackend::EmbeddedBackend(Path folder) : folder_(std::move(folder)) {}

// Defined here because the header only declares server::Backend, and the unique_ptr needs the
// complete type to delete it.
EmbeddedBackend::~EmbeddedBackend() = default;

server::Backend& EmbeddedBackend::Open() {
  if (backend_) return *backend_;
  const server::BackendOptions options{.data = folder_, .content = Resources::ShareFolder() / "server"};
  try {
    // The pointer is set only when construction succeeds, so after a failure the next call tries
    // again.
    backend_ = std::make_unique<server::Backend>(options);
  } catch (const server::DamagedDatabase&) {
    // Only damage leads to a second attempt, on a folder that has been moved out of the way. Other
    // errors, or a second failure, go to the caller.
    SetAside(folder_);
    backend_ = std::make_unique<server::Backend>(options);
  }
  return *backend_;
}

HttpResponse EmbeddedBackend::Handle(const HttpRequest& request) {
  try {
    return Open().Handle(request);
  } catch (const std::exception& error) {
    // Later requests call Open again, but only the first failure is logged. The requester gets a
    // connection failure as its response, not an exception.
    if (!std::exchange(failure_logged_, true)) Log::Error("The local backend cannot start: {}", error.what());
    return HttpResponse::Failed(HttpFailure::Connection, "The local backend is not running");
  }
}

void InstallServices(const Options& options) {
  const DataFolder& folders = options.platform.folders;
  if (options.server.empty()) {
    const auto embedded = std::make_shared<EmbeddedBackend>(folders.Backend());
    services::Install(embedded);
    // The handler shares ownership, so the backend lives at least as long as its mount.
    Http::Mount(services::kLocalBackend, [embedded](const HttpRequest& request) { return embedded->Handle(request); });
  } else if (options.server.starts_with("http://") || options.server.starts_with("https://")) {
    Http::Alias(services::kLocalBackend, options.server);
  } else {
    throw std::runtime_error("The address of --server must begin with http:// or https://");
  }

  services::Install<services::Backend>(std::make_shared<services::RestBackend>(folders.Services(), options.server));
  services::Install<services::Connectivity>(std::make_shared<services::BackendConnectivity>());
  services::InstallStandIns(
      std::make_shared<services::StandInDesk>(folders.Services(), folders.Journal(), Platform::Current().Locale()));
}

}  // namespace tidemates
