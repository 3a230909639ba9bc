// A picture in main memory, and its way to and from PNG and JPEG files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tidemates {

// One pixel. Colour is not multiplied by alpha unless a function says so.
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

struct PixelSize {
  int width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};

// A rectangle of a picture, counted from its top left corner.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// Rows run from top to bottom.
class Pixels {
 public:
  // Neither side of a picture may be longer; it bounds what a damaged or hostile file can make us allocate.
  static constexpr int kMaxSide = 8192;

  Pixels() = default;
  explicit Pixels(PixelSize size, Rgba fill = {});
  // Takes rows of pixels; throws std::invalid_argument when there are not as many as the size says.
  Pixels(PixelSize size, std::vector<Rgba> data);

  // Both take the bytes of a PNG or JPEG file and throw for anything else. Measure reads only the header.
  static Pixels Decode(std::string_view file);
  static PixelSize Measure(std::string_view file);
  std::string EncodePng() const;
  std::string EncodeJpeg(int quality = 90) const;

  PixelSize Size() const { return size_; }
  int Width() const { return size_.width; }
  int Height() const { return size_.height; }
  Rgba& At(int x, int y) { return data_[static_cast<std::size_t>(y) * size_.width + x]; }
  Rgba At(int x, int y) const { return data_[static_cast<std::size_t>(y) * size_.width + x]; }
  std::span<Rgba> Data() { return data_; }
  std::span<const Rgba> Data() const { return data_; }

  // Throws when the area reaches outside the picture.
  Pixels Crop(PixelRect area) const;
  void FlipRows();
  void Premultiply();
  void Unpremultiply();

 private:
  PixelSize size_;
  std::vector<Rgba> data_;
};

// Multiplies colour by alpha, in place.
void Premultiply(std::span<Rgba> pixels);

}  // namespace tidemates
