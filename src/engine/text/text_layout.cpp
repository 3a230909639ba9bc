/*
 * Breaks a row of glyphs into lines and positions them in a box. Glyphs keep their original size
 * until the last step: a smaller scale is tried by breaking them in a box enlarged by the same
 * factor. LayOutText first settles the scale, then breaks the lines, cuts them if asked, and only
 * then places glyphs. Lines are views into glyphs owned elsewhere, which have to outlive them.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <limits>

namespace tidemates {
namespace {

using Glyphs = std::span<const TextGlyph>;

// In ems. The baseline is set so that capitals stand in the middle of their line, whatever the font.
constexpr float kLineHeight = 1.25f;
// Half of 1.25 + 0.71 puts the baseline 0.98 em below the line's top, leaving 0.27 em both above
// the capitals and below the baseline.
constexpr float kCapitalHeight = 0.71f;
// Keeps text from wrapping in a box that was sized from its own measure and lost a little to rounding.
constexpr float kTolerance = 0.05f;
// The width for text that does not wrap; line breaks in the text still apply.
constexpr float kEndless = std::numeric_limits<float>::infinity();

struct Line {
  Glyphs glyphs;
  float width = 0;  // without trailing blanks
  float font_size = 0;
  bool splits_word = false;
};

Line MakeLine(Glyphs glyphs) {
  Line line{glyphs};
  float pen = 0;
  for (const TextGlyph& glyph : glyphs) {
    pen += glyph.advance;
    if (!glyph.blank) line.width = pen;
    // Blanks count here, so a line holding only a line break keeps its height.
    line.font_size = std::max(line.font_size, glyph.size);
  }
  return line;
}

// Expects at least one glyph and returns at least one, without which BreakLines would not end.
Line FirstLine(Glyphs glyphs, float width) {
  float pen = 0;
  std::size_t last_break = 0;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const TextGlyph& glyph = glyphs[i];
    // The line break belongs to the line it ends.
    if (glyph.ends_line) return MakeLine(glyphs.first(i + 1));
    if (glyph.may_start_line) last_break = i;
    pen += glyph.advance;
    // Blanks may hang over the edge, and glyphs of one character stay together.
    if (pen <= width + kTolerance || glyph.blank || i == 0 || glyph.character == glyphs[i - 1].character) continue;
    // With advances of 10 and a width of 35, "ab cd" overflows at "c", where a line may start, and
    // gives "ab ". At a width of 15 there is no such place after the first glyph, so the word is
    // split after "a".
    Line line = MakeLine(glyphs.first(last_break > 0 ? last_break : i));
    line.splits_word = last_break == 0;
    return line;
  }
  return MakeLine(glyphs);
}

std::vector<Line> BreakLines(Glyphs glyphs, float width) {
  std::vector<Line> lines;
  // Text that ends in a line break gets no empty line after it, and empty text has no lines.
  for (; !glyphs.empty(); glyphs = glyphs.subspan(lines.back().glyphs.size())) {
    lines.push_back(FirstLine(glyphs, width));
  }
  return lines;
}

Vec2 Extent(std::span<const Line> lines, float line_spacing) {
  Vec2 size(0);
  for (const Line& line : lines) {
    size.x = std::max(size.x, line.width);
    // Spacing stretches each line but the last: two lines of size 28 at a spacing of 2 take 70 +
    // 35 = 105.
    size.y += line.font_size * kLineHeight * (&line == &lines.back() ? 1 : line_spacing);
  }
  return size;
}

std::vector<Line> BreakLines(Glyphs glyphs, const TextBox& box, float scale) {
  // At a scale of 0.5, a box 200 wide holds 400 of unscaled text.
  return BreakLines(glyphs, box.wrap ? box.size.x / scale : kEndless);
}

bool Fits(Glyphs glyphs, const TextBox& box, float scale) {
  const std::vector<Line> lines = BreakLines(glyphs, box, scale);
  const Vec2 size = Extent(lines, box.line_spacing) * scale;
  // A split word counts as not fitting, so text shrinks before its words are broken.
  return size.x <= box.size.x + kTolerance && size.y <= box.size.y + kTolerance &&
         std::ranges::none_of(lines, &Line::splits_word);
}

float LargestFittingScale(Glyphs glyphs, const TextBox& box) {
  if (box.min_scale >= 1 || Fits(glyphs, box, 1)) return 1;
  // The floor keeps the divisions by the scale away from zero.
  float small = std::max(box.min_scale, 0.01f);
  // Halves the range until it is 0.01 wide: from 0.5 to 1 that takes six steps. `small` is the
  // minimum or a scale found to fit, so if nothing fits the minimum is returned.
  for (float large = 1; large - small > 0.01f;) {
    const float middle = (small + large) / 2;
    (Fits(glyphs, box, middle) ? small : large) = middle;
  }
  return small;
}

// The start of `line` followed by an ellipsis, no wider than `width`.
std::vector<TextGlyph> Shorten(const Line& line, float width) {
  const TextGlyph& model = line.glyphs.back();
  const std::string& font = model.font->Name();
  // The name already includes the face, such as "body_bold", so no style is passed along.
  TextGlyph dots = ShapeText("…", {.font = font, .size = model.size}).front();
  dots.color = model.color;
  dots.character = model.character;
  Glyphs kept = line.glyphs;
  // Blanks go as well, so the dots follow a word directly. When nothing fits beside them, the dots
  // stand alone.
  while (!kept.empty() && (kept.back().blank || MakeLine(kept).width + dots.advance > width + kTolerance)) {
    kept = kept.first(kept.size() - 1);
  }
  std::vector<TextGlyph> glyphs(kept.begin(), kept.end());
  glyphs.push_back(dots);
  return glyphs;
}

// Gives the glyphs of the shortened lines, which `lines` then points into.
std::vector<std::vector<TextGlyph>> CutToFit(std::vector<Line>& lines, Vec2 room, float line_spacing) {
  const std::size_t wanted = lines.size();
  while (lines.size() > 1 && Extent(lines, line_spacing).y > room.y + kTolerance) lines.pop_back();
  std::vector<std::vector<TextGlyph>> shortened;
  for (Line& line : lines) {
    // A line that fits is left alone, unless it is the last and others were dropped after it: of
    // five lines with room for three, the third gets the dots.
    if (line.width <= room.x + kTolerance && (&line != &lines.back() || lines.size() == wanted)) continue;
    // Growing the outer vector moves the inner ones but not their glyphs, so earlier lines stay
    // valid.
    line = MakeLine(shortened.emplace_back(Shorten(line, room.x)));
  }
  return shortened;
}

}  // namespace

Vec2 MeasureText(Glyphs glyphs, float width, float line_spacing) {
  return Extent(BreakLines(glyphs, width), line_spacing);
}

TextLayout LayOutText(Glyphs glyphs, const TextBox& box) {
  TextLayout layout;
  const float scale = layout.scale = LargestFittingScale(glyphs, box);
  std::vector<Line> lines = BreakLines(glyphs, box, scale);
  // Declared out here because the lines may point into it until the glyphs are placed.
  std::vector<std::vector<TextGlyph>> shortened;
  if (box.ellipsis) shortened = CutToFit(lines, box.size / scale, box.line_spacing);
  layout.size = Extent(lines, box.line_spacing) * scale;
  layout.line_count = static_cast<int>(lines.size());

  // The box's top is 0 and y points up: text 35 high in a box of 100 starts at 0, -32.5 or -65 for
  // an alignment of 0, 0.5 or 1.
  float top = (layout.size.y - box.size.y) * box.align.y;
  for (const Line& line : lines) {
    const float em = line.font_size * scale;
    Vec2 pen((box.size.x - line.width * scale) * box.align.x, top - em * (kLineHeight + kCapitalHeight) / 2);
    for (TextGlyph glyph : line.glyphs) {
      glyph.position = pen + glyph.position * scale;
      glyph.size *= scale;
      glyph.advance *= scale;
      pen.x += glyph.advance;
      // Blanks have moved the pen by now and are not needed for drawing.
      if (!glyph.blank) layout.glyphs.push_back(glyph);
    }
    top -= em * kLineHeight * box.line_spacing;
  }
  return layout;
}

}  // namespace tidemates
