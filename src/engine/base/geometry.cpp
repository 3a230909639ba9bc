/*
 * Builds affine transforms from position, rotation in degrees and scale, finds the axis-aligned
 * box around a transformed rectangle, and inverts transforms, giving all zeros where the
 * determinant is too near zero to divide by.
 */
#include "engine/base/geometry.h"

#include <cmath>
#include <numbers>

namespace tidemates {

Affine Affine::From(Vec2 position, float degrees, Vec2 scale) {
  if (degrees == 0) return {{scale.x, 0}, {0, scale.y}, position};
  const float radians = degrees * std::numbers::pi_v<float> / 180;
  const float cosine = std::cos(radians);
  const float sine = std::sin(radians);
  return {Vec2(cosine, sine) * scale.x, Vec2(-sine, cosine) * scale.y, position};
}

Rect Affine::Bounds(const Rect& rect) const {
  const Vec2 center = Point(rect.Center());
  // Absolute values add up both axes' reach at any angle: a 2 by 2 square turned 45 degrees has
  // half extents near 1.41.
  const Vec2 half = glm::abs(x * (rect.Width() / 2)) + glm::abs(y * (rect.Height() / 2));
  return {center - half, center + half};
}

bool Affine::Invertible() const { return std::abs(x.x * y.y - x.y * y.x) > 1e-12f; }

Affine Affine::Inverse() const {
  if (!Invertible()) return {{0, 0}, {0, 0}, {0, 0}};
  const float determinant = x.x * y.y - x.y * y.x;
  Affine inverse{Vec2(y.y, -x.y) / determinant, Vec2(-y.x, x.x) / determinant, {}};
  inverse.origin = -inverse.Direction(origin);
  return inverse;
}

}  // namespace tidemates
