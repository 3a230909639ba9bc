// The registry of cast members, reached as `App::GetTidemates()`.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: holds no cast.
class Tidemates : public Component {};

}  // namespace tidemates
