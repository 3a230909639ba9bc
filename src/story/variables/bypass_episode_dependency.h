// Stands in for the variables of episodes that a tester has skipped.
#pragma once

#include "engine/async/task.h"

namespace tidemates {

// Incomplete: scans no programs.
namespace BypassEpisodeDependency {

inline Routine Init() { co_return; }

}  // namespace BypassEpisodeDependency

}  // namespace tidemates
