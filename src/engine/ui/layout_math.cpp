/*
 * Adds up, compares and shares out lengths along one axis, keeping no state; the totals that
 * `Distribute` works from come from `SumOf` and so include the gaps.
 */
#include "engine/ui/layout_math.h"

#include <algorithm>
#include <cmath>

namespace tidemates {

LayoutSize SumOf(std::span<const LayoutSize> cells, float spacing) {
  // `size() - 1` would wrap around for no cells, as it is unsigned.
  const float gaps = cells.empty() ? 0 : spacing * static_cast<float>(cells.size() - 1);
  LayoutSize total{gaps, gaps, 0};
  for (const LayoutSize& cell : cells) {
    total.min += cell.min;
    total.preferred += cell.preferred;
    total.flexible += cell.flexible;
  }
  return total;
}

LayoutSize LargestOf(std::span<const LayoutSize> cells) {
  LayoutSize largest;
  for (const LayoutSize& cell : cells) {
    largest.min = std::max(largest.min, cell.min);
    largest.preferred = std::max(largest.preferred, cell.preferred);
    largest.flexible = std::max(largest.flexible, cell.flexible);
  }
  return largest;
}

std::vector<LayoutSpan> Distribute(std::span<const LayoutSize> cells, float available, float spacing, float alignment) {
  const LayoutSize total = SumOf(cells, spacing);
  const float range = total.preferred - total.min;
  // Minimums of 50 and 50 that prefer 100 and 150, in 175 without spacing, grow by 75 / 150 = 0.5
  // to 75 and 100. With less room than the minimums the cells keep them and run over.
  const float growth = range > 0 ? std::clamp((available - total.min) / range, 0.0f, 1.0f) : 0;
  const float rest = std::max(available - total.preferred, 0.0f);
  const float per_flexible = total.flexible > 0 ? rest / total.flexible : 0;

  std::vector<LayoutSpan> spans;
  spans.reserve(cells.size());
  // Flexible cells use up the rest, which leaves nothing to align.
  float position = total.flexible > 0 ? 0 : rest * alignment;
  for (const LayoutSize& cell : cells) {
    const float length = std::lerp(cell.min, cell.preferred, growth) + cell.flexible * per_flexible;
    spans.push_back({position, length});
    position += length + spacing;
  }
  return spans;
}

}  // namespace tidemates
