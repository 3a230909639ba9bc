/*
 * Picks the environment that the application runs in and puts it into effect. `LoadDeployment`
 * drives it: a deep link may first replace the table of environments, then `Choose` tries the
 * candidate ids against that table. The winner fills `Game::Deployment`, configures the backend
 * client and is written to the preferences, where the next launch finds it as one of its own
 * candidates.
 */
#include "core/config/deployment_selection.h"

#include <cstdlib>

#include "core/app/app.h"
#include "core/config/deployment_json.h"
#include "core/state/game.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "engine/net/url.h"
#include "engine/platform/platform.h"
#include "services/backend/backend.h"

namespace tidemates {
namespace {

// The configuration can hold the backend's key, so its text stays out of the log.
constexpr char kConfigParameter[] = "deploymentConfig";

// None of the outcomes here stops the launch. A refused or faulty text leaves the built-in
// environments in place, and the choice goes on with those.
void ApplyDeepLinkConfig(DeploymentConfigAsset& deployments, const LaunchArguments& arguments) {
  const std::optional<std::string> json = QueryDeepLinkParameter(arguments.deep_link, kConfigParameter);
  if (!json) return;
  if (!arguments.development_build) {
    Log::Warning("Only a development build takes a deployment config from a deep link");
  } else if (deployments.LoadFromJson(*json)) {
    Log::Info("Deep link contained custom deployment config = {} bytes", json->size());
  } else {
    Log::Error("Deep link contained corrupted custom deployment config");
  }
}

DeploymentEnvironment Choose(const LaunchConfigAsset& config, const LaunchArguments& arguments) {
  const std::string linked_id = QueryDeepLinkParameter(arguments.deep_link, "deployment").value_or("");
  if (!linked_id.empty()) Log::Info("Deep link contained custom deployment = {}", linked_id);
  Log::Info("Custom Deployment = {}", arguments.deployment_id);
  const std::string last_id = DeploymentCache::LastDeploymentId();
  Log::Info("Last Deployment = {}", last_id);

  // The order of the list is the priority. With no environment variable, "qa" in the link and
  // "production" as the last id, "qa" is tried first; if the table lacks it, a warning is logged
  // and "production" comes next.
  for (const std::string& id : {arguments.deployment_id, linked_id, last_id, config.EnvironmentId}) {
    if (id.empty()) continue;
    if (auto environment = config.DeploymentConfig->TryGetEnvironment(id)) return std::move(*environment);
    Log::Warning("Missing deployment config for id `{}`", id);
  }
  // Reached when even the default id of the launch config is not in the table.
  throw DataError("Missing deployment config");
}

// Works on freshly built JSON, so hiding a value here does not touch the environment in use. The
// name is lowered before the test: "appLovin/SDKKey" ends in "key" and is hidden, while
// "url/terms" stays readable.
std::string WithoutKeys(const DeploymentEnvironment& environment) {
  Json json = WriteEnvironment(environment);
  for (auto& [name, value] : json["Environment"].items()) {
    if (ToLower(name).ends_with("key")) value = "(hidden)";
  }
  return DumpJson(json);
}

}  // namespace

// Collects the environments in a local list and moves it in at the end, so one faulty deployment
// rejects the whole text and leaves the old table untouched. A `DataError` becomes false; other
// exceptions reach the caller.
bool DeploymentConfigAsset::LoadFromJson(std::string_view raw_json) try {
  const Json document = ParseJson(raw_json);
  const Json& deployments = MemberIgnoreCase(document, "Deployments");
  if (!deployments.is_object()) throw DataError("\"Deployments\" is missing");
  std::vector<DeploymentEnvironment> environments;
  for (const auto& [id, deployment] : deployments.items()) environments.push_back(ReadEnvironment(id, deployment));
  Environments = std::move(environments);
  return true;
} catch (const DataError& error) {
  Log::Error(error.what());
  Log::Error("Error parsing deplyment config");
  return false;
}

// Hands out a copy, which stays valid when the table is replaced or destroyed.
std::optional<DeploymentEnvironment> DeploymentConfigAsset::TryGetEnvironment(std::string_view environment_id) const {
  const std::string wanted = Trim(environment_id);
  for (const DeploymentEnvironment& environment : Environments) {
    if (EqualsIgnoreCase(environment.EnvironmentId, wanted)) return environment;
  }
  return std::nullopt;
}

std::string DeploymentConfigAsset::ToJson() const {
  Json deployments = Json::object();
  for (const DeploymentEnvironment& environment : Environments) {
    deployments[environment.EnvironmentId] = WriteEnvironment(environment);
  }
  return DumpJson({{"Version", "1.0"}, {"Deployments", std::move(deployments)}}, 2);
}

// A missing "EnvironmentId" keeps the default of the struct. A missing "DeploymentConfig" resource
// still gives a launch config, but one without a table, which `LoadDeployment` then refuses.
std::optional<LaunchConfigAsset> LaunchConfigAsset::Load(std::string_view path) {
  const std::optional<std::string> text = App::LoadBuiltInText(path);
  if (!text) return std::nullopt;
  const Json json = ParseJson(*text);
  LaunchConfigAsset config;
  config.EnvironmentId = AsText(Member(json, "EnvironmentId")).value_or(config.EnvironmentId);
  if (auto file = App::LoadBuiltInText(AsText(Member(json, "DeploymentConfig")).value_or(""))) {
    config.DeploymentConfig = DeploymentConfigAsset{.File = std::move(*file)};
    // The result is not needed here: after a failed parse the table is empty, and unless a deep
    // link fills it, `Choose` finds no match and throws.
    config.DeploymentConfig->Load();
  }
  return config;
}

std::string DeploymentCache::LastDeploymentId() { return Prefs::GetString(LAST_USED_KEY); }

// An empty id removes the entry, so the next launch passes over this candidate.
void DeploymentCache::SetLastDeploymentId(std::string_view id) {
  if (id.empty()) {
    Prefs::DeleteKey(LAST_USED_KEY);
  } else {
    Prefs::SetString(LAST_USED_KEY, id);
  }
  Prefs::Save();
}

LaunchArguments LaunchArguments::OfThisProcess() {
  // `getenv` gives null for an unset variable, and a `std::string` must not be built from null.
  const char* id = std::getenv(Constants::DEPLOYMENT_ID);
  return {.deep_link = Platform::Current().DeepLink(),
          .deployment_id = id != nullptr ? id : "",
          .development_build = Platform::Current().IsDevelopmentBuild()};
}

// A value of spaces alone is still logged, yet returned as none, so callers need no blank test of
// their own.
std::optional<std::string> QueryDeepLinkParameter(std::string_view deep_link, std::string_view term) {
  std::string value = Url::Parse(deep_link).Query(term);
  if (!value.empty() && term != kConfigParameter) Log::Info("{} = {}", term, value);
  return IsBlank(value) ? std::nullopt : std::optional(std::move(value));
}

// Takes the config by value because a deep link may overwrite its table; the caller's object keeps
// its own. The three checks come before anything global is changed.
void LoadDeployment(std::optional<LaunchConfigAsset> config, const LaunchArguments& arguments) {
  if (!config) throw DataError("Missing launch config");
  if (!config->DeploymentConfig) throw DataError("Missing deployment config");
  if (config->EnvironmentId.empty()) throw DataError("Missing default environment in launch config");
  Log::Info("Default Deployment = {}", config->EnvironmentId);

  ApplyDeepLinkConfig(*config->DeploymentConfig, arguments);
  const DeploymentEnvironment chosen = Choose(*config, arguments);
  Game::Deployment = DeploymentAccessor(chosen);

  if (!Game::Deployment.IsValid()) Log::Error("Selected deployment is incomplete or invalid`{}`", chosen.EnvironmentId);
  Log::Info("Selected deployment environment config `{}`", chosen.EnvironmentId);
  if (Constants::VERBOSE()) Log::Info("DEBUG: Full deployment json `{}`", WithoutKeys(chosen));
  // Stored after the choice has succeeded, so an id that was not found is never remembered. A
  // deployment that came from a deep link is, and later launches without arguments try it before
  // the default.
  DeploymentCache::SetLastDeploymentId(chosen.EnvironmentId);

  // A variable that the environment lacks reaches the settings as empty text.
  services::Get<services::Backend>().Configure(
      services::BackendSettings::FromVariables([&](std::string_view name) { return chosen.Variables[name]; }));
}

}  // namespace tidemates
