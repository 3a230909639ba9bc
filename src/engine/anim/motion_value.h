// What tweens and clips move between: a number, a point or a colour in one form.
#pragma once

#include <array>
#include <cmath>
#include <type_traits>

#include "engine/base/color.h"
#include "engine/base/geometry.h"

namespace tidemates {

template <class T>
concept Blendable =
    (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) || std::is_same_v<T, Vec2> || std::is_same_v<T, Color>;

class MotionValue {
 public:
  // A number stands for every part, so it also serves as an even scale.
  MotionValue(double number = 0) : parts_{number, number, number, number} {}
  MotionValue(Vec2 point) : parts_{point.x, point.y} {}
  MotionValue(const Color& color) : parts_{color.r, color.g, color.b, color.a} {}

  template <Blendable T>
  T As() const {
    if constexpr (std::is_same_v<T, Vec2>) {
      return Vec2(parts_[0], parts_[1]);
    } else if constexpr (std::is_same_v<T, Color>) {
      return {float(parts_[0]), float(parts_[1]), float(parts_[2]), float(parts_[3])};
    } else {
      return static_cast<T>(std::is_integral_v<T> ? std::round(parts_[0]) : parts_[0]);
    }
  }

  // Exact at weights 0 and 1, and not limited to them.
  MotionValue Towards(MotionValue other, double weight) const {
    for (std::size_t i = 0; i < parts_.size(); ++i) other.parts_[i] = std::lerp(parts_[i], other.parts_[i], weight);
    return other;
  }
  MotionValue operator+(MotionValue other) const {
    for (std::size_t i = 0; i < parts_.size(); ++i) other.parts_[i] += parts_[i];
    return other;
  }

 private:
  std::array<double, 4> parts_;
};

}  // namespace tidemates
