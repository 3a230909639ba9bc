/*
 * Turns text into numbers and back with std::from_chars and std::to_chars, and fills numbered
 * places in a text. Text that is not wholly a number gives nullopt, so callers choose their own
 * fallback. The functions share no state.
 */
#include "story/runtime/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

#include "engine/base/strings.h"

namespace tidemates::Tessel {

std::optional<double> ParseNumber(std::string_view padded) {
  const std::string trimmed = Trim(padded, " \t\n\v\f\r");
  std::string_view text = trimmed;
  if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
  // The sign is taken off by hand, since from_chars accepts no plus; "+5" and "-Infinity" both
  // rest on this.
  const double sign = text.starts_with('-') ? -1 : 1;
  if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);
  if (text == "Infinity") return sign * std::numeric_limits<double>::infinity();
  if (text.find_first_of("0123456789.") != 0) return std::nullopt;  // from_chars would take "inf" and a second sign.

  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return sign * number;
}

std::string FormatNumber(float number) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  const float size = std::abs(number);
  // Below 1e9 the cast stays within int, so 3.0 prints as "3"; larger whole numbers go through
  // to_chars.
  if (size < 1e9f && number == std::trunc(number)) return std::to_string(static_cast<int>(number));

  char digits[32];
  const auto format = size >= 1e-4f && size < 1e15f ? std::chars_format::fixed : std::chars_format::scientific;
  std::string text(digits, std::to_chars(digits, std::end(digits), number, format).ptr);
  std::ranges::replace(text, 'e', 'E');
  return text;
}

void Substitute(std::string& text, std::size_t index, std::string_view value) {
  // Room for a brace, the 20 digits of the largest 64-bit index and a closing brace.
  char letters[24] = {'{'};
  char* end = std::to_chars(letters + 1, std::end(letters) - 1, index).ptr;
  *end = '}';
  const std::string_view place(letters, end + 1);
  // The search goes on behind the inserted value, so a value that itself holds "{0}" is not filled
  // again and cannot loop forever.
  for (auto at = text.find(place); at != std::string::npos; at = text.find(place, at + value.size())) {
    text.replace(at, place.size(), value);
  }
}

}  // namespace tidemates::Tessel
