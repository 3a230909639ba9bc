/*
 * Splits tagged text into plain text and the styles that apply along it. Parse walks the input
 * from the front: a recognized tag changes the open state and starts a span, and whatever is not
 * recognized goes into the plain text byte by byte. The state of open tags decides both what
 * counts as a tag and which style results, so the other functions here reuse it instead of having
 * rules of their own.
 */
#include "engine/text/rich_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace tidemates {
namespace {

constexpr float kLargestSize = 2000;

constexpr std::pair<std::string_view, std::string_view> kColorNames[] = {
    {"aqua", "#00ffff"},      {"black", "#000000"},  {"blue", "#0000ff"},    {"brown", "#a52a2a"},
    {"cyan", "#00ffff"},      {"gray", "#808080"},   {"green", "#008000"},   {"grey", "#808080"},
    {"lightblue", "#add8e6"}, {"lime", "#00ff00"},   {"magenta", "#ff00ff"}, {"maroon", "#800000"},
    {"navy", "#000080"},      {"olive", "#808000"},  {"orange", "#ffa500"},  {"purple", "#800080"},
    {"red", "#ff0000"},       {"silver", "#c0c0c0"}, {"teal", "#008080"},    {"white", "#ffffff"},
    {"yellow", "#ffff00"},
};

// Gives nothing for an unknown name or malformed number, which makes the whole tag plain text.
std::optional<Rgba> ParseTagColor(std::string_view value) {
  for (const auto& [name, hex] : kColorNames) {
    if (name == value) value = hex;
  }
  if (!value.starts_with('#') || (value.size() != 7 && value.size() != 9)) return std::nullopt;
  std::uint32_t bits = 0;
  const char* const end = value.data() + value.size();
  // Parsing must reach the end, so "#12345g" is refused. Eight hex digits at most fit the 32 bits.
  if (std::from_chars(value.data() + 1, end, bits, 16).ptr != end) return std::nullopt;
  // Six digits get full alpha: #ff0000 becomes 0xff0000ff.
  if (value.size() == 7) bits = bits << 8 | 0xff;
  const auto byte = [&](int shift) { return static_cast<std::uint8_t>(bits >> shift); };
  return Rgba{byte(24), byte(16), byte(8), byte(0)};
}

// With a base of 28, "+4" gives 32, "-4" gives 24, "120%" gives 33.6 and "40" gives 40.
std::optional<float> ParseTagSize(std::string_view value, float base) {
  const bool relative = value.starts_with('+') || value.starts_with('-');
  // from_chars takes a minus but no plus.
  if (value.starts_with('+')) value.remove_prefix(1);
  float number = 0;
  const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  const std::string_view unit(rest, value.data() + value.size());
  if (error != std::errc() || !(unit.empty() || unit == "%")) return std::nullopt;
  const float size = unit == "%" ? base * number / 100 : relative ? base + number : number;
  // Put as a negation so that "nan", which from_chars accepts, is refused as well.
  if (!(size > 0 && size <= kLargestSize)) return std::nullopt;
  return size;
}

// The tags that are open at a place in the text.
class OpenTags {
 public:
  explicit OpenTags(const SpanStyle& base) : base_(base) {}

  // Takes the lower-case text between the brackets; false when that is no tag.
  bool Apply(std::string_view tag) {
    const bool closing = tag.starts_with('/');
    if (closing) tag.remove_prefix(1);
    const std::string_view name = tag.substr(0, tag.find('='));
    // Without a "=" the name is the whole tag, and the minimum keeps substr from starting past the
    // end.
    std::string_view value = tag.substr(std::min(tag.size(), name.size() + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);

    if (name == "b" || name == "i") {
      int& depth = name == "b" ? bold_ : italic_;
      // Stopping at 0 keeps a stray closing tag from cancelling the next opening one.
      depth = std::max(0, depth + (closing ? -1 : 1));
      return true;
    }
    // Relative sizes refer to the label's base, not to the enclosing tag: at 28, "+4" inside a
    // size of 40 still gives 32.
    if (name == "size") return closing ? Pop(sizes_) : Push(sizes_, ParseTagSize(value, base_.size));
    if (name == "color") return closing ? Pop(colors_) : Push(colors_, ParseTagColor(value));
    return false;
  }

  // The innermost size and color win. Bold and italic add to the base, so no tag can switch off
  // what the base sets.
  SpanStyle Style() const {
    return {sizes_.empty() ? base_.size : sizes_.back(), base_.bold || bold_ > 0, base_.italic || italic_ > 0,
            colors_.empty() ? base_.color : colors_.back()};
  }

 private:
  template <class T>
  static bool Push(std::vector<T>& stack, std::optional<T> value) {
    if (value) stack.push_back(*value);
    return value.has_value();
  }

  template <class T>
  static bool Pop(std::vector<T>& stack) {
    // A closing tag with nothing open is still a tag: it vanishes from the text and changes
    // nothing.
    if (!stack.empty()) stack.pop_back();
    return true;
  }

  SpanStyle base_;
  int bold_ = 0;
  int italic_ = 0;
  std::vector<float> sizes_;
  std::vector<Rgba> colors_;
};

// What stands between the brackets when `text` starts with a short bracketed word, in lower case.
std::optional<std::string> LeadingTag(std::string_view text) {
  constexpr std::size_t kLongestTag = 32;
  if (!text.starts_with('<')) return std::nullopt;
  // The limit includes the opening bracket, so a "<" with no ">" within 32 bytes is text, and the
  // search stays short.
  const std::size_t end = text.substr(0, kLongestTag).find('>');
  if (end == std::string_view::npos) return std::nullopt;
  std::string tag(text.substr(1, end - 1));
  // tolower is undefined for negative values, which bytes of UTF-8 can be where char is signed.
  for (char& letter : tag) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return tag;
}

}  // namespace

RichText RichText::Parse(std::string_view text, const SpanStyle& base) {
  // There is a span at 0 from the start, so even empty text has one and back() below is valid.
  RichText result{{}, {{0, base}}};
  OpenTags open(base);
  while (!text.empty()) {
    const std::optional<std::string> tag = LeadingTag(text);
    if (tag == "br" || tag == "br/" || tag == "br /") {
      result.plain += '\n';
    } else if (tag && open.Apply(*tag)) {
      // Tags in a row leave one span, not empty ones: "<b><i>x" gives a single bold italic span at
      // 0. Spans therefore begin at strictly rising bytes, though the last may begin at the very
      // end.
      if (result.spans.back().begin == result.plain.size()) result.spans.pop_back();
      result.spans.push_back({result.plain.size(), open.Style()});
    } else {
      // Only one byte is taken, so a tag further on is still found: in "<3 <b>" the first "<" is
      // text and "<b>" is read later.
      result.plain += text.front();
      text.remove_prefix(1);
      continue;
    }
    text.remove_prefix(tag->size() + 2);
  }
  return result;
}

// The base size matters because a relative size must stay above 0: "size=-30" is a tag at 40 but
// text at 28.
bool IsDrawnTag(std::string_view tag, float base_size) {
  std::string lower(tag);
  for (char& letter : lower) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return lower == "br" || lower == "br/" || lower == "br /" || OpenTags({.size = base_size}).Apply(lower);
}

// Relative sizes are checked against 100 here.
std::string StripTags(std::string_view text) { return RichText::Parse(text, {.size = 100}).plain; }

int CountVisibleCharacters(std::string_view text) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so "é…", five bytes
  // long, counts as 2.
  return static_cast<int>(std::ranges::count_if(StripTags(text), [](char byte) { return (byte & 0xc0) != 0x80; }));
}

}  // namespace tidemates
