/*
 * Converts colours between text and four float parts. `Color::Parse` splits off an optional alpha,
 * then decodes hex digits or looks the name up in a palette shared by the whole process.
 * `Color::Define` writes to that palette, so it affects later parses only.
 */
#include "engine/base/color.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "engine/base/strings.h"

namespace tidemates {
namespace {

std::map<std::string, Color>& Palette() {
  static std::map<std::string, Color> palette = {
      {"white", Color::White()},    {"black", Color::Black()},    {"clear", Color::Clear()},
      {"red", {1, 0, 0}},           {"green", {0, 0.5f, 0}},      {"lime", {0, 1, 0}},
      {"blue", {0, 0, 1}},          {"yellow", {1, 1, 0}},        {"cyan", {0, 1, 1}},
      {"magenta", {1, 0, 1}},       {"orange", {1, 0.65f, 0}},    {"purple", {0.5f, 0, 0.5f}},
      {"grey", {0.5f, 0.5f, 0.5f}}, {"gray", {0.5f, 0.5f, 0.5f}},
  };
  return palette;
}

std::optional<Color> ParseHex(std::string digits) {
  // Short forms grow in steps: "f80" becomes "ff8800", then "ff8800ff", which is opaque.
  if (digits.size() == 3) digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
  if (digits.size() == 6) digits += "ff";
  std::uint32_t rgba = 0;
  const char* const last = digits.data() + digits.size();
  // Comparing the end pointer rejects digits that stop being hex part-way, such as "12345g78".
  if (digits.size() != 8 || std::from_chars(digits.data(), last, rgba, 16).ptr != last) return std::nullopt;
  const auto part = [rgba](int shift) { return static_cast<float>((rgba >> shift) & 0xFF) / 255; };
  return Color{part(24), part(16), part(8), part(0)};
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
  if (const std::size_t slash = text.find('/'); slash != std::string_view::npos) {
    // The text before the slash is a full colour whose own alpha is then replaced: "#ff000080/0.5"
    // ends with alpha 0.5.
    const auto color = Parse(text.substr(0, slash));
    const auto alpha = ParseDouble(text.substr(slash + 1));
    return color && alpha ? std::optional(color->WithAlpha(static_cast<float>(*alpha))) : std::nullopt;
  }
  if (text.starts_with('#')) return ParseHex(std::string(text.substr(1)));
  const auto named = Palette().find(ToLower(text));
  return named != Palette().end() ? std::optional(named->second) : std::nullopt;
}

// Overwrites an existing name, the basic ones included.
void Color::Define(std::string_view name, Color color) { Palette()[ToLower(name)] = color; }

std::string Color::ToHex() const {
  // Clamping keeps each part to two digits: 1.5 gives FF, and 0.5 gives 127.5, which rounds to
  // 128, or 80 in hex.
  const auto byte = [](float part) { return std::lround(std::clamp(part, 0.0f, 1.0f) * 255); };
  return fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(r), byte(g), byte(b), byte(a));
}

}  // namespace tidemates
