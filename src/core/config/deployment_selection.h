// The deployments that a build carries, and the choice of one at launch.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/deployment_environment.h"

namespace tidemates {

// {"Version": "1.0", "Deployments": {id: {"Environment": {name: value}, "Flags": [flag]}}}
struct DeploymentConfigAsset {
  // Both replace `Environments`, or log the failure and leave them.
  bool LoadFromJson(std::string_view raw_json);
  bool Load() { return LoadFromJson(File); }

  std::optional<DeploymentEnvironment> TryGetEnvironment(std::string_view environment_id) const;
  std::string ToJson() const;

  // The JSON text.
  std::string File;
  std::vector<DeploymentEnvironment> Environments = {};
};

struct LaunchConfigAsset {
  // Reads the built-in resource {"EnvironmentId": id, "DeploymentConfig": resource path}; none when it is missing.
  static std::optional<LaunchConfigAsset> Load(std::string_view path = "Core/LaunchConfig");

  // The default deployment.
  std::string EnvironmentId = "production";
  std::optional<DeploymentConfigAsset> DeploymentConfig;
};

namespace DeploymentCache {

inline constexpr char LAST_USED_KEY[] = "deployment/last";

std::string LastDeploymentId();
void SetLastDeploymentId(std::string_view id);

}  // namespace DeploymentCache

// What the application was started with.
struct LaunchArguments {
  static LaunchArguments OfThisProcess();

  std::string deep_link = {};
  // From the environment variable.
  std::string deployment_id = {};
  // Only then may a deep link bring a whole configuration of its own.
  bool development_build = false;
};

// None when the parameter is absent or blank.
std::optional<std::string> QueryDeepLinkParameter(std::string_view deep_link, std::string_view term);

// Fills `Game::Deployment` with the first known of: the environment variable's deployment, the deep link's, the last
// one used and the default, and points the backend client at it. Throws `DataError` when the configuration or its
// default deployment is missing.
void LoadDeployment(std::optional<LaunchConfigAsset> config = LaunchConfigAsset::Load(),
                    const LaunchArguments& arguments = LaunchArguments::OfThisProcess());

}  // namespace tidemates
