// Turns a drawn shape into distances from its edge, from which it can be drawn sharp at any size.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/pixels.h"

namespace tidemates {

// The shape is drawn this many times finer than its field; a coarser one leaves ripples in enlarged edges.
inline constexpr int kFieldOversampling = 3;

// A field of `size` from coverage (0 outside, 255 inside) that is `kFieldOversampling` times as wide and high. In the
// field 255 is `range` / 2 of its pixels inside the edge, and 0 as far outside.
std::vector<std::uint8_t> DistanceField(std::span<const std::uint8_t> coverage, PixelSize size, float range);

}  // namespace tidemates
