// Turns a drawn shape into distances from its edge, from which it can be drawn sharp at any size.
#pragma once

#include <cstdint>
#include <span>

#include "engine/render/pixels.h"

namespace tidemates {

// Replaces coverage (0 outside, 255 inside) by distance: 255 is `range` / 2 pixels inside the edge, 0 as far outside.
void CoverageToDistance(std::span<std::uint8_t> field, PixelSize size, float range);

}  // namespace tidemates
