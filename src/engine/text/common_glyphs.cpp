/*
 * Makes glyph pictures ahead of their first use, a few letters a call for each font found, with
 * its progress kept in a static.
 */
#include "engine/text/common_glyphs.h"

#include <algorithm>

#include "engine/text/font.h"

namespace tidemates {

bool PrepareCommonGlyphs() {
  static constexpr std::string_view kFonts[] = {"title", "body", "body_bold"};
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,:!?'-+";
  constexpr std::size_t kLettersAtOnce = 2;
  static std::size_t done = 0;

  if (done == kLetters.size()) return false;
  const std::size_t begin = done;
  // With 70 letters, two at a time, 35 calls do work and the 36th gives false.
  done = std::min(done + kLettersAtOnce, kLetters.size());
  for (const std::string_view name : kFonts) {
    Font* const font = Font::Find(name);
    if (font == nullptr) continue;
    for (const Font::ShapedGlyph& glyph : font->Shape(kLetters, begin, done)) font->Picture(glyph.id);
  }
  return true;
}

}  // namespace tidemates
