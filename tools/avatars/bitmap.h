// Pictures in memory: reading and writing PNG, cropping, laying one over another and resizing.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace tidemates::art {

// In pixels, y down.
struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};

// 8-bit RGBA with straight alpha, rows from the top.
class Bitmap {
 public:
  using Pixel = std::array<uint8_t, 4>;

  Bitmap() = default;
  Bitmap(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

  // Both throw std::runtime_error. Saving creates the file's folder.
  static Bitmap Load(const std::filesystem::path& file);
  void Save(const std::filesystem::path& file) const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  Pixel& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const Pixel& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  // The smallest box around what is visible inside `area`; one pixel when nothing is.
  Box VisibleBox(Box area) const;
  // What lies outside this picture comes out clear.
  Bitmap Crop(Box box) const;
  void Draw(const Bitmap& top, int x, int y);
  // Averages, so it is for making pictures smaller or at most a little larger.
  Bitmap Resized(int width, int height) const;
  // Stretches each row about the picture's middle by `factor(y)`.
  Bitmap Widened(const std::function<double(int)>& factor) const;
  void RoundCorners(double radius);

 private:
  int width_ = 0, height_ = 0;
  std::vector<Pixel> pixels_;
};

}  // namespace tidemates::art
