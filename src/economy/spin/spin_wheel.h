// The rules of the prize wheel.
#pragma once

#include "engine/base/ref.h"

namespace tidemates {

// Incomplete: is never available.
namespace SpinWheel {
inline bool IsAvailable(bool& /*autopopup*/) { return false; }
inline void SetNextAutoPopup() {}
}  // namespace SpinWheel

}  // namespace tidemates
