// Geometry on SVG path data, so that a drawing gives half an outline or the spine of a stroke and gets the whole.
// Both functions read absolute M, L and C commands only, and throw std::runtime_error on anything else.
#pragma once

#include <string>
#include <string_view>

namespace tidemates::art {

// Closes an outline that starts and ends on x = 0 with its mirror image.
std::string MirrorOutline(std::string_view half);

// Turns each curve into a brush stroke `width` thick in the middle, `head` thick at its start and pointed at its end.
std::string TaperStrokes(std::string_view curves, double width, double head);

}  // namespace tidemates::art
