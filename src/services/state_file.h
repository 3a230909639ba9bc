// What a service keeps between launches: one JSON object, readable by its owner only.
#pragma once

#include "engine/base/files.h"
#include "engine/base/json.h"

namespace tidemates::services {

// An empty object when there is no file. One that cannot be read, or is too large for settings, is set aside.
Json LoadState(const Path& file);
// A failure is logged.
bool SaveState(const Path& file, const Json& state);

}  // namespace tidemates::services
