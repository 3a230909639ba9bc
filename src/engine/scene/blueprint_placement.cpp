// The attributes that place an object: anchor, pivot, position, size, width, height, margin, scale and rotation.
#include "engine/base/strings.h"
#include "engine/scene/blueprint.h"

namespace tidemates {
namespace {

// Fractions of the parent's area, from 0 at the left or bottom to 1 at the right or top. On each
// axis, an equal min and max make a point and different ones a span; ReadPlacement treats the two
// cases differently.
struct Anchors {
  float min_x = 0.5f;
  float min_y = 0.5f;
  float max_x = 0.5f;
  float max_y = 0.5f;
};

constexpr std::pair<std::string_view, Anchors> kPresets[] = {
    {"center", {}},
    {"top", {0.5f, 1, 0.5f, 1}},
    {"bottom", {0.5f, 0, 0.5f, 0}},
    {"left", {0, 0.5f, 0, 0.5f}},
    {"right", {1, 0.5f, 1, 0.5f}},
    {"top-left", {0, 1, 0, 1}},
    {"top-right", {1, 1, 1, 1}},
    {"bottom-left", {0, 0, 0, 0}},
    {"bottom-right", {1, 0, 1, 0}},
    {"stretch", {0, 0, 1, 1}},
    {"top-stretch", {0, 1, 1, 1}},
    {"middle-stretch", {0, 0.5f, 1, 0.5f}},
    {"bottom-stretch", {0, 0, 1, 0}},
    {"left-stretch", {0, 0, 0, 1}},
    {"center-stretch", {0.5f, 0, 0.5f, 1}},
    {"right-stretch", {1, 0, 1, 1}},
};

}  // namespace

template <>
struct Codec<Anchors> {
  // The text is tried as a preset's name first and only then as numbers, so a preset needs no
  // parsing.
  static void Read(const Json& json, Anchors& anchors, const ReadContext&) {
    const std::string text = codec::ReadText(json);
    for (const auto& [name, preset] : kPresets) {
      if (name != text) continue;
      anchors = preset;
      return;
    }
    const std::vector<std::string> words = Split(text, ' ', EmptyParts::Drop);
    if (words.size() != 2 && words.size() != 4) codec::ThrowExpected("an anchor's name, or two or four numbers", json);
    // The modulo repeats a pair for both corners: "0 1" gives {0, 1, 0, 1}, the same point as
    // "top-left".
    const auto part = [&](std::size_t i) { return static_cast<float>(codec::ReadNumber(words[i % words.size()])); };
    anchors = {part(0), part(1), part(2), part(3)};
  }
};

Placement ReadPlacement(const Settings& attributes) {
  const Anchors anchors = ReadAttribute(attributes, "anchor", Anchors{});
  Placement placement;
  placement.anchor_min = {anchors.min_x, anchors.min_y};
  placement.anchor_max = {anchors.max_x, anchors.max_y};
  placement.scale = ReadAttribute(attributes, "scale", placement.scale);
  placement.rotation = ReadAttribute(attributes, "rotation", placement.rotation);
  placement.anchored_position = ReadAttribute(attributes, "position", Vec2());

  // An object anchored to an edge hangs from that edge.
  for (const int axis : {0, 1}) {
    const float anchor = placement.anchor_min[axis];
    // Set before "pivot" is read, so that it is only the default and a written pivot wins. Exact
    // comparison works because 0 and 1 are exact as floats.
    if (anchor == placement.anchor_max[axis] && (anchor == 0 || anchor == 1)) placement.pivot[axis] = anchor;
  }
  placement.pivot = ReadAttribute(attributes, "pivot", placement.pivot);

  const Vec2 size = ReadAttribute(attributes, "size", placement.size_delta);
  // A width or height replaces its half of "size"; whichever is absent keeps that half.
  placement.size_delta = {ReadAttribute(attributes, "width", size.x), ReadAttribute(attributes, "height", size.y)};

  const Insets margin = ReadAttribute(attributes, "margin", Insets{});
  const Vec2 low(margin.left, margin.bottom);
  const Vec2 high(margin.right, margin.top);
  for (const int axis : {0, 1}) {
    const float anchor = placement.anchor_min[axis];
    if (anchor != placement.anchor_max[axis]) {
      // On a stretched axis the margins replace any size read above. Left 10 and right 20 give
      // -30; with a pivot of 0.5 the position then moves by 10 - 15 = -5. The pivot must be final
      // by now.
      placement.size_delta[axis] = -low[axis] - high[axis];
      placement.anchored_position[axis] += low[axis] + placement.size_delta[axis] * placement.pivot[axis];
    } else if (anchor == 0 || anchor == 1) {
      // A margin pushes inwards from the edge: a top margin of 8 moves a top-anchored object by
      // -8. At any other point, such as the centre, margins do nothing.
      placement.anchored_position[axis] += anchor == 0 ? low[axis] : -high[axis];
    }
  }
  return placement;
}

}  // namespace tidemates
