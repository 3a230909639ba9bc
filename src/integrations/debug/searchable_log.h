// Log lines that are easy to pick out while hunting a fault.
#pragma once

#include <string_view>

#include "engine/base/log.h"

namespace tidemates::SearchableLog {

inline void Log(std::string_view message) { tidemates::Log::Info("[FIND ME] {}", message); }

}  // namespace tidemates::SearchableLog
