// Breaks shaped text into lines and places its glyphs in a box.
#pragma once

#include <span>
#include <vector>

#include "engine/text/shaped_text.h"

namespace tidemates {

struct TextBox {
  Vec2 size{};
  Vec2 align{};  // 0 is left and top, 1 right and bottom
  bool wrap = true;
  bool ellipsis = false;   // cut what does not fit and end it with "…"
  float line_spacing = 1;  // a factor
  float min_scale = 1;     // below 1, the text shrinks down to this factor until it fits
  bool operator==(const TextBox&) const = default;
};

struct TextLayout {
  std::vector<TextGlyph> glyphs;  // without the blanks
  Vec2 size{};
  int line_count = 0;
  float scale = 1;  // by which the text was shrunk
};

// The size that the text takes when it wraps at `width`.
Vec2 MeasureText(std::span<const TextGlyph> glyphs, float width, float line_spacing);
TextLayout LayOutText(std::span<const TextGlyph> glyphs, const TextBox& box);

}  // namespace tidemates
