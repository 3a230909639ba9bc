/*
 * Turns a string into a row of glyphs ready for line breaking. The text is stripped of tags,
 * decoded into characters, and each character is given a font that can show it; neighbors with the
 * same font and style are then shaped together as a run. Byte offsets into the plain text tie the
 * steps together: spans, clusters and line breaks are all expressed in them. Characters point at
 * styles inside the parsed text, which must stay alive and unchanged until the glyphs are made.
 */
#include "engine/text/shaped_text.h"

#include <fmt/format.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <stdexcept>

namespace tidemates {
namespace {

constexpr char32_t kEmojiSelector = 0xfe0f;
constexpr char32_t kJoiner = 0x200d;
constexpr char32_t kNoBreakSpace = 0xa0;

// Styles are compared by address, so two spans count as different even when their values are
// equal.
struct Character {
  char32_t code = 0;
  std::size_t byte = 0;
  const SpanStyle* style = nullptr;
  Font* font = nullptr;
};

// Needs at least one span, beginning at 0.
std::vector<Character> Decode(const RichText& text) {
  std::vector<Character> characters;
  characters.reserve(text.plain.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.plain.data());
  const auto length = static_cast<std::int32_t>(text.plain.size());
  auto span = text.spans.begin();
  for (std::int32_t next = 0; next < length;) {
    // Taken before the macro moves `next` past the character.
    const auto byte = static_cast<std::size_t>(next);
    UChar32 code = 0;
    // Malformed bytes become U+FFFD and still move `next` on, so the loop ends on any input.
    U8_NEXT_OR_FFFD(bytes, next, length, code);
    while (span + 1 != text.spans.end() && (span + 1)->begin <= byte) ++span;
    characters.push_back({static_cast<char32_t>(code), byte, &span->style});
  }
  return characters;
}

// Bold is tried before italic, then the plain face. A bold italic span thus gets the bold face
// where there is one, and ShapeText marks it as slanted.
Font& Face(const std::string& family, const SpanStyle& style) {
  Font* font = style.bold ? Font::Find(family + "_bold") : nullptr;
  if (!font && style.italic) font = Font::Find(family + "_italic");
  if (!font) font = Font::Find(family);
  if (!font) throw std::runtime_error(fmt::format("there is no font \"{}\"", family));
  return *font;
}

// Tries the chosen face, then "body", then "emoji"; a character that wants to be an emoji skips
// the first and prefers the last. If none has it, "body" is used all the same.
Font* FontFor(char32_t code, bool wants_emoji, Font& face, const SpanStyle& style) {
  // Control characters stay with the face, so a line break does not cause a search or split the
  // run.
  if (!wants_emoji && (code < U' ' || face.Has(code))) return &face;
  Font* const fallback = &Face("body", style);
  if (!wants_emoji && fallback->Has(code)) return fallback;
  Font* const emoji = Font::Find("emoji");
  return emoji && emoji->Has(code) ? emoji : fallback;
}

bool ExtendsPrevious(char32_t code) {
  // Combining marks begin at U+0300, so the comparison spares most Latin text the property
  // lookups.
  return code >= 0x300 && (code == kJoiner || u_hasBinaryProperty(code, UCHAR_GRAPHEME_EXTEND) ||
                           u_hasBinaryProperty(code, UCHAR_EMOJI_MODIFIER));
}

void ChooseFonts(std::vector<Character>& characters, const std::string& family) {
  Font* face = nullptr;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    Character& character = characters[i];
    // The face is looked up again only where the style changes.
    if (i == 0 || characters[i - 1].style != character.style) face = &Face(family, *character.style);
    // Marks, skin tones and both sides of a joiner keep the font of what precedes them. With
    // different fonts they would fall into different runs and could not be shaped into one
    // picture.
    if (i > 0 && (ExtendsPrevious(character.code) || characters[i - 1].code == kJoiner)) {
      character.font = characters[i - 1].font;
      continue;
    }
    // Some symbols are text by default and become emoji only through the selector after them, such
    // as U+2764, the heart.
    const bool wants_emoji = u_hasBinaryProperty(character.code, UCHAR_EMOJI_PRESENTATION) ||
                             (i + 1 < characters.size() && characters[i + 1].code == kEmojiSelector);
    character.font = FontFor(character.code, wants_emoji, *face, *character.style);
  }
}

// For each byte, whether a line may start there.
std::vector<bool> LineStarts(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  // Opened once and pointed at a new text on each call.
  static const icu::LocalUBreakIteratorPointer breaker(ubrk_open(UBRK_LINE, "en", nullptr, 0, &status));
  const icu::LocalUTextPointer source(utext_openUTF8(nullptr, text.data(), std::ssize(text), &status));
  // The null check catches a failed opening on later calls too, when `status` starts out clean
  // again.
  if (U_FAILURE(status) || breaker.isNull()) throw std::runtime_error("the line-breaking rules are missing");
  ubrk_setUText(breaker.getAlias(), source.getAlias(), &status);
  // One more than the bytes, as the end of the text is also reported as a boundary: "ab cd" sets
  // 0, 3 and 5.
  std::vector<bool> starts(text.size() + 1);
  for (int at = ubrk_first(breaker.getAlias()); at != UBRK_DONE; at = ubrk_next(breaker.getAlias())) starts[at] = true;
  return starts;
}

}  // namespace

std::vector<TextGlyph> ShapeText(std::string_view text, const TextStyle& style) {
  const SpanStyle base{style.size, style.bold, style.italic, std::nullopt};
  const RichText rich = style.rich ? RichText::Parse(text, base) : RichText{std::string(text), {{0, base}}};
  std::vector<Character> characters = Decode(rich);
  ChooseFonts(characters, style.font);
  std::vector<bool> line_starts = LineStarts(rich.plain);

  std::vector<TextGlyph> glyphs;
  glyphs.reserve(characters.size());
  for (auto run = characters.begin(); run != characters.end();) {
    const auto run_end = std::find_if(run, characters.end(), [&](const Character& character) {
      return character.font != run->font || character.style != run->style;
    });
    const std::size_t end_byte = run_end == characters.end() ? rich.plain.size() : run_end->byte;
    const SpanStyle& span = *run->style;
    // A face that is italic already must not be slanted twice.
    const bool slanted = span.italic && !run->font->Name().ends_with("_italic");
    auto source = run;
    // Clusters rise from left to right, so `source` only moves forward. Several glyphs of one
    // character share its index, and a character merged into an earlier one's cluster gets no
    // glyph of its own.
    for (const Font::ShapedGlyph& shaped : run->font->Shape(rich.plain, run->byte, end_byte)) {
      while (source + 1 != run_end && source->byte < shaped.byte) ++source;
      const bool control = source->code < U' ';
      // A tab is one em wide, without letter spacing.
      const float advance = source->code == U'\t' ? span.size : shaped.advance * span.size + style.letter_spacing;
      // Other control characters take no width. A no-break space is not blank, so it counts
      // towards a line's width even at the end.
      glyphs.push_back({
          .font = run->font,
          .id = shaped.id,
          .character = static_cast<int>(source - characters.begin()),
          .size = span.size,
          .advance = control && source->code != U'\t' ? 0 : advance,
          .position = shaped.offset * span.size,
          .color = span.color,
          .slanted = slanted,
          .blank = control || (source->code != kNoBreakSpace && u_isUWhiteSpace(source->code)),
          .ends_line = source->code == U'\n',
          .may_start_line = line_starts[shaped.byte],
      });
      // Only the first glyph of a cluster may start a line; the rest must not be parted from it.
      line_starts[shaped.byte] = false;
    }
    run = run_end;
  }
  return glyphs;
}

}  // namespace tidemates
