// The choice of what stands behind each service: the REST client for the backend, stand-ins for the rest.
#pragma once

#include <memory>

#include "app/options.h"
#include "engine/net/http_message.h"
#include "services/services.h"

namespace tidemates {

namespace server {
class Backend;
}

// The local backend inside the game's process. It is installed unless the options name a server.
class EmbeddedBackend final : public services::Service {
 public:
  explicit EmbeddedBackend(std::filesystem::path folder);
  ~EmbeddedBackend() override;

  // Opens the database on first use, setting a damaged one aside. Throws when it cannot be opened.
  server::Backend& Open();
  HttpResponse Handle(const HttpRequest& request);

 private:
  std::filesystem::path folder_;
  std::unique_ptr<server::Backend> backend_;
  bool failure_logged_ = false;
};

// Needs the platform. Throws for a server address that is not http or https.
void InstallServices(const Options& options);

}  // namespace tidemates
