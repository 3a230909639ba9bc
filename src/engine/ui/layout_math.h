// How a row or a column shares out its length. Plain arithmetic, so that it needs no screen to test.
#pragma once

#include <span>
#include <vector>

namespace tidemates {

// What something asks for along one axis, in layout units. `flexible` is its share of the space left over.
struct LayoutSize {
  float min = 0;
  float preferred = 0;
  float flexible = 0;
};

struct LayoutSpan {
  float start = 0;
  float length = 0;
};

// The size of `cells` placed one after another.
LayoutSize SumOf(std::span<const LayoutSize> cells, float spacing);
// The size of `cells` placed abreast.
LayoutSize LargestOf(std::span<const LayoutSize> cells);

// Places `cells` one after another. All get their minimum, then grow evenly to what they prefer, then share the rest
// by `flexible`. When none is flexible, `alignment` (0 to 1) is the part of the rest that goes before them.
std::vector<LayoutSpan> Distribute(std::span<const LayoutSize> cells, float available, float spacing, float alignment);

}  // namespace tidemates
