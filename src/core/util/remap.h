// Carries a value from one range into another.
#pragma once

namespace tidemates {

// Linear and not clamped. The first range must not be empty.
constexpr float RemapRange(float value, float from_min, float from_max, float to_min, float to_max) {
  return (value - from_min) / (from_max - from_min) * (to_max - to_min) + to_min;
}

}  // namespace tidemates
