// The selected deployment's variables and flags by name, reached as `Game::Deployment`.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "core/config/deployment_environment.h"

namespace tidemates {

class DeploymentAccessor {
 public:
  DeploymentAccessor() = default;
  explicit DeploymentAccessor(DeploymentEnvironment environment) : environment_(std::move(environment)) {}

  const DeploymentEnvironment& Environment() const { return environment_; }
  // Empty when absent. The "KEY_..." variables hold the names of the remote-configuration parameters.
  std::string Variable(std::string_view name) const { return environment_.Variables[name]; }
  bool HasFlag(std::string_view flag) const { return environment_.Flags[flag]; }
  // Whether every address and file name is there.
  bool IsValid() const;

  std::string SERVERDATA_URL() const { return Variable("SERVERDATA_URL"); }
  std::string READ_BUCKET() const { return Variable("READ_BUCKET"); }
  std::string ServerBucketUrl() const { return SERVERDATA_URL() + '/' + READ_BUCKET(); }
  std::string DATABASE_URL() const { return Variable("DATABASE_URL"); }
  std::string DATABASE_ENV() const { return Variable("DATABASE_ENV"); }
  // With the platform's name in place of "{PLATFORM}".
  std::string BUNDLES_JSON_FILE() const;
  std::string GetBundlesJsonFile() const { return BUNDLES_JSON_FILE(); }
  std::string BUNDLES_VERSION() const { return environment_.Variables.GetOr("BUNDLES_VERSION", "Store"); }
  std::string LIBRARY_FILE_NAME() const { return Variable("LIBRARY_FILE_NAME"); }
  std::string LIBRARY_FILE() const { return "books/" + LIBRARY_FILE_NAME(); }

  bool NarrativeImporterDisabled() const { return environment_.Variables.Contains("NARRATIVE_IMPORTER", "FALSE"); }
  bool VERBOSE() const { return environment_.Variables.Contains("LOG_LEVEL", "VERBOSE"); }
  bool DEBUG_TOOLS() const { return HasFlag("DEBUG_TOOLS"); }

 private:
  DeploymentEnvironment environment_;
};

}  // namespace tidemates
