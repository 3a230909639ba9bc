// A text as one long row of glyphs, before it is broken into lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font.h"
#include "engine/text/rich_text.h"

namespace tidemates {

struct TextStyle {
  std::string font = "body";
  float size = 28;
  bool bold = false;
  bool italic = false;
  bool rich = true;          // whether tags are read
  float letter_spacing = 0;  // added after each glyph
  bool operator==(const TextStyle&) const = default;
};

struct TextGlyph {
  Font* font = nullptr;
  std::uint32_t id = 0;
  int character = 0;  // its index among the visible characters
  float size = 0;
  float advance = 0;
  Vec2 position{};  // from the pen; once laid out, from the text's top left corner (y up)
  std::optional<Rgba> color;
  bool slanted = false;  // italic in a font that has no italic face
  bool blank = false;
  bool ends_line = false;
  bool may_start_line = false;
};

// Uses the faces "<font>_bold" and "<font>_italic" where they exist, and "body" and "emoji" for what the font lacks.
// Throws for an unknown font.
std::vector<TextGlyph> ShapeText(std::string_view text, const TextStyle& style);

}  // namespace tidemates
