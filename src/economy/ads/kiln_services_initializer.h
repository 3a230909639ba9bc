// The one-time start of the gaming-services core that purchasing stands on.
#pragma once

#include "engine/async/task.h"

namespace tidemates::KilnServicesInitializer {

inline constexpr char ENVIRONMENT[] = "production";

// Also ends when the start failed, which is logged; the next call then tries again.
Task<> Initialize();
bool IsInitialised();

}  // namespace tidemates::KilnServicesInitializer
