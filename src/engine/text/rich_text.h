// Text with tags: <b>, <i>, <size=28> (also +4, -4 and 120%), <color=red> (also #rrggbb and #rrggbbaa) and <br>.
// A tag left open lasts to the end, a closing tag may repeat its value, and anything else in angle brackets is text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/pixels.h"

namespace tidemates {

struct SpanStyle {
  float size = 0;
  bool bold = false;
  bool italic = false;
  std::optional<Rgba> color;  // none: the label's
  bool operator==(const SpanStyle&) const = default;
};

struct RichText {
  // A span runs from byte `begin` of `plain` to the next span.
  struct Span {
    std::size_t begin = 0;
    SpanStyle style;
  };

  static RichText Parse(std::string_view text, const SpanStyle& base);

  std::string plain;
  std::vector<Span> spans;
};

// Whether a label of `base_size` draws `<tag>` as a tag: what stands between the brackets, "color=red" or "/b".
bool IsDrawnTag(std::string_view tag, float base_size);

std::string StripTags(std::string_view text);
// The characters (code points, blanks and line breaks included) that are left without the tags.
int CountVisibleCharacters(std::string_view text);

}  // namespace tidemates
