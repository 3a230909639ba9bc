/*
 * Parses path data into a list of cubic curves, with lines turned into cubics too, and writes new
 * outlines from them. The parser consumes a string_view from the front, each helper leaving it
 * just behind what it read. Coordinates are written with one decimal.
 */
#include "tools/avatars/path_data.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <ranges>
#include <stdexcept>
#include <vector>

namespace tidemates::art {
namespace {

struct Point {
  double x = 0, y = 0;
  Point operator+(Point other) const { return {x + other.x, y + other.y}; }
  Point operator-(Point other) const { return {x - other.x, y - other.y}; }
  Point operator*(double factor) const { return {x * factor, y * factor}; }
};

struct Curve {
  Point from, first, second, to;
};

void SkipSeparators(std::string_view& text) {
  // With nothing but separators left, the search gives npos, and the minimum then empties the
  // text.
  text.remove_prefix(std::min(text.find_first_not_of(" ,\n"), text.size()));
}

double TakeNumber(std::string_view& text) {
  SkipSeparators(text);
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc()) throw std::runtime_error(fmt::format("expected a number at \"{}\"", text));
  text.remove_prefix(end - text.data());
  return number;
}

// Braces evaluate from left to right, so x is read before y; the curve's three points below rely
// on the same rule.
Point TakePoint(std::string_view& text) { return {TakeNumber(text), TakeNumber(text)}; }

std::vector<Curve> ParseCurves(std::string_view text) {
  std::vector<Curve> curves;
  Point pen;
  for (SkipSeparators(text); !text.empty(); SkipSeparators(text)) {
    const char command = text.front();
    text.remove_prefix(1);
    if (command == 'M') {
      // Only moves the pen, so a gap between strokes shows just in the next curve's start.
      pen = TakePoint(text);
      continue;
    }
    if (command == 'L') {
      const Point to = TakePoint(text);
      // Control points at the thirds make the cubic a straight line: from 0,0 to 9,0 they are 3,0
      // and 6,0.
      curves.push_back({pen, pen + (to - pen) * (1.0 / 3), pen + (to - pen) * (2.0 / 3), to});
    } else if (command == 'C') {
      curves.push_back({pen, TakePoint(text), TakePoint(text), TakePoint(text)});
    } else {
      throw std::runtime_error(fmt::format("unsupported path command '{}' before \"{}\"", command, text));
    }
    pen = curves.back().to;
  }
  if (curves.empty()) throw std::runtime_error("the path draws nothing");
  return curves;
}

std::string Text(Point point) { return fmt::format("{:.1f},{:.1f}", point.x, point.y); }

std::string CurveTo(Point first, Point second, Point to) {
  return fmt::format("C{} {} {}", Text(first), Text(second), Text(to));
}

Point Mirrored(Point point) { return {-point.x, point.y}; }

Point Normal(Point from, Point to) {
  const Point along = to - from;
  // The minimum length turns coinciding points into a zero normal instead of a division by zero.
  return Point{-along.y, along.x} * (1 / std::max(std::hypot(along.x, along.y), 1e-6));
}

}  // namespace

std::string MirrorOutline(std::string_view half) {
  const std::vector<Curve> curves = ParseCurves(half);
  std::string outline = "M" + Text(curves.front().from);
  for (const Curve& curve : curves) outline += CurveTo(curve.first, curve.second, curve.to);
  // Walks back from the end, so each curve's controls swap places: 10,0 and 10,20 return as -10,20
  // and -10,0. Only the first start gets an M, so the half must be one unbroken line.
  for (const Curve& curve : std::views::reverse(curves)) {
    outline += CurveTo(Mirrored(curve.second), Mirrored(curve.first), Mirrored(curve.from));
  }
  return outline + "Z";
}

std::string TaperStrokes(std::string_view curves, double width, double head) {
  // A cubic's middle moves three quarters as far as its two control points.
  const double reach = width / 2 / 0.75;
  std::string outline;
  for (const Curve& curve : ParseCurves(curves)) {
    const Point start = Normal(curve.from, curve.first) * (head / 2);
    const Point first = Normal(curve.from, curve.second) * reach;
    const Point second = Normal(curve.first, curve.to) * reach;
    // Both sides meet at curve.to, which makes the point. With width 3 the controls move 2 each
    // way and the middle 1.5, so the stroke is 3 thick there.
    outline += "M" + Text(curve.from + start) + CurveTo(curve.first + first, curve.second + second, curve.to) +
               CurveTo(curve.second - second, curve.first - first, curve.from - start) + "Z";
  }
  return outline;
}

}  // namespace tidemates::art
