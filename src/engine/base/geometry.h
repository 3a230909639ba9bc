// Points, rectangles and transforms of the plane. y points up.
#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace tidemates {

// Zero by default (the build sets GLM_FORCE_CTOR_INIT).
using Vec2 = glm::vec2;

struct Rect {
  Vec2 min;
  Vec2 max;

  Vec2 Size() const { return max - min; }
  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
  bool operator==(const Rect&) const = default;
};

// Distances inwards from the four sides. Written as in CSS: "all", "vertical horizontal" or "top right bottom left".
struct Insets {
  float top = 0;
  float right = 0;
  float bottom = 0;
  float left = 0;

  bool operator==(const Insets&) const = default;
};

// Where the unit vectors and the origin go.
struct Affine {
  Vec2 x{1, 0};
  Vec2 y{0, 1};
  Vec2 origin;

  // Scales, then turns anticlockwise, then moves.
  static Affine From(Vec2 position, float degrees, Vec2 scale);

  Vec2 Direction(Vec2 v) const { return {x.x * v.x + y.x * v.y, x.y * v.x + y.y * v.y}; }
  Vec2 Point(Vec2 p) const { return {x.x * p.x + y.x * p.y + origin.x, x.y * p.x + y.y * p.y + origin.y}; }
  // The upright rectangle around the image of `rect`.
  Rect Bounds(const Rect& rect) const;

  bool Invertible() const;
  // One that is not invertible gives a transform that sends every point to the origin.
  Affine Inverse() const;

  // `inner` first.
  Affine operator*(const Affine& inner) const { return {Direction(inner.x), Direction(inner.y), Point(inner.origin)}; }
  bool operator==(const Affine&) const = default;
};

}  // namespace tidemates
