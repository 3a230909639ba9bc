// The JSON form of one environment: {"Environment": {name: value}, "Flags": [flag]}.
#pragma once

#include "core/config/deployment_environment.h"
#include "engine/base/json.h"

namespace tidemates {

// Member names are matched in any case, and values of any kind are kept as text. Throws `DataError`.
DeploymentEnvironment ReadEnvironment(std::string id, const Json& json);
Json WriteEnvironment(const DeploymentEnvironment& environment);

}  // namespace tidemates
