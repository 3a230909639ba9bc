// Colours, and the names that content may use for them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tidemates {

// sRGB, not premultiplied, each part normally from 0 to 1 but never clamped.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  static constexpr Color White() { return {}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  // "#rgb", "#rrggbb", "#rrggbbaa" or a name, each optionally followed by "/" and an alpha: "coral/0.5".
  static std::optional<Color> Parse(std::string_view text);
  // Adds to the basic names ("white", "red", "clear", ...); style sheets do this.
  static void Define(std::string_view name, Color color);

  // "#RRGGBBAA".
  std::string ToHex() const;

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;
};

constexpr Color Mix(const Color& from, const Color& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace tidemates
