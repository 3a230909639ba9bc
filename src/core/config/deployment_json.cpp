/*
 * Turns one environment into JSON and back, checking the shape before any entry is read.
 */
#include "core/config/deployment_json.h"

#include "engine/base/error.h"

namespace tidemates {
namespace {

// Null is refused here because as text it could not be told from a real value.
std::string Text(const Json& value) {
  if (value.is_null()) throw DataError("A deployment variable or flag is null");
  return PlainText(value);
}

}  // namespace

DeploymentEnvironment ReadEnvironment(std::string id, const Json& json) {
  const Json& variables = MemberIgnoreCase(json, "Environment");
  const Json& flags = MemberIgnoreCase(json, "Flags");
  if (!json.is_object() || !(variables.is_object() || variables.is_null()) || !(flags.is_array() || flags.is_null())) {
    throw DataError("The deployment \"" + id + "\" needs an object of variables and a list of flags");
  }
  DeploymentEnvironment environment{.EnvironmentId = std::move(id)};
  // A null section passed the check above and is walked as an empty one, so a deployment may come
  // without variables or without flags.
  for (const auto& [name, value] : variables.items()) environment.Variables.Add(name, Text(value));
  for (const Json& flag : flags) environment.Flags.Add(Text(flag));
  return environment;
}

Json WriteEnvironment(const DeploymentEnvironment& environment) {
  Json variables = Json::object();
  // Builds an object keyed by name, so the order in which the variables were added is not part of
  // the output.
  for (const auto& [name, value] : environment.Variables.Entries()) variables[name] = value;
  return {{"Environment", std::move(variables)}, {"Flags", environment.Flags.Entries()}};
}

}  // namespace tidemates
