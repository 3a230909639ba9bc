/*
 * Turns a finely sampled coverage picture into a smaller signed distance field. Two grids hold
 * squared distances, one to the inside of the shape and one to the outside; each is spread along
 * the columns and then along the rows. The difference of their roots, taken at the centre of each
 * field pixel, is the signed depth that becomes a byte.
 */
#include "engine/text/distance_field.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tidemates {
namespace {

// Means that no edge is known yet. It is finite because differences of heights are taken, and
// infinity minus infinity would be NaN.
constexpr float kFar = 1e9f;

// Felzenszwalb and Huttenlocher's distance transform: the lower envelope of one parabola a sample.
class Envelope {
 public:
  // There is one border more than samples, as each parabola has a left and a right one.
  explicit Envelope(int longest) : heights_(longest), roots_(longest), borders_(longest + 1) {}

  void Transform(float* line, int stride, int length) {
    float* const heights = heights_.data();
    float* const borders = borders_.data();
    int* const roots = roots_.data();
    for (int i = 0; i < length; ++i) heights[i] = line[i * stride];
    roots[0] = 0;
    borders[0] = -kFar;
    borders[1] = kFar;
    // A new parabola drops those that it hides, which are the ones it crosses at or before their
    // left border. Equal heights at 0 and 4 cross at 16 / 8 = 2.
    for (int i = 1, top = 0; i < length; ++i) {
      float crossing = 0;
      do {
        const int root = roots[top];
        crossing = (heights[i] - heights[root] + static_cast<float>(i * i - root * root)) / (2.0f * (i - root));
      } while (crossing <= borders[top] && --top >= 0);
      roots[++top] = i;
      borders[top] = crossing;
      borders[top + 1] = kFar;
    }
    for (int i = 0, top = 0; i < length; ++i) {
      while (borders[top + 1] < i) ++top;
      const int offset = i - roots[top];
      line[i * stride] = heights[roots[top]] + static_cast<float>(offset * offset);
    }
  }

 private:
  std::vector<float> heights_;
  std::vector<int> roots_;
  std::vector<float> borders_;
};

// Only the rows that run through the middle of the field's pixels come out right; the others are not needed.
void SpreadSquaredDistances(std::vector<float>& grid, PixelSize size) {
  Envelope envelope(std::max(size.width, size.height));
  // Every column is needed, since a row's result draws on all the samples in it.
  for (int x = 0; x < size.width; ++x) envelope.Transform(&grid[x], size.width, size.height);
  for (int y = kFieldOversampling / 2; y < size.height; y += kFieldOversampling) {
    envelope.Transform(&grid[y * size.width], 1, size.width);
  }
}

}  // namespace

// `coverage` is `kFieldOversampling` times as large as `size` each way, and `range` is in pixels
// of the field.
std::vector<std::uint8_t> DistanceField(std::span<const std::uint8_t> coverage, PixelSize size, float range) {
  std::vector<float> to_inside(coverage.size());
  std::vector<float> to_outside(coverage.size());
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    // A partly covered pixel tells how far from its centre the edge runs.
    const float depth = coverage[i] / 255.0f - 0.5f;
    to_inside[i] = coverage[i] == 0 ? kFar : depth < 0 ? depth * depth : 0;
    to_outside[i] = coverage[i] == 255 ? kFar : depth > 0 ? depth * depth : 0;
  }
  const PixelSize fine{size.width * kFieldOversampling, size.height * kFieldOversampling};
  SpreadSquaredDistances(to_inside, fine);
  SpreadSquaredDistances(to_outside, fine);

  std::vector<std::uint8_t> field;
  for (int y = kFieldOversampling / 2; y < fine.height; y += kFieldOversampling) {
    for (int x = kFieldOversampling / 2; x < fine.width; x += kFieldOversampling) {
      const int at = y * fine.width + x;
      const float depth = (std::sqrt(to_outside[at]) - std::sqrt(to_inside[at])) / kFieldOversampling;
      // The edge lies at 128, and a depth of a quarter of `range` gives 191. What is further off
      // than the byte can tell is clamped.
      field.push_back(static_cast<std::uint8_t>(std::clamp(128.0f + 255.0f * depth / range, 0.0f, 255.0f)));
    }
  }
  return field;
}

}  // namespace tidemates
