/*
 * Reads and writes PNG files as RGBA pixels of 8 bits a channel, and cuts, layers, scales and
 * reshapes the pictures in between. Draw and RoundCorners change the bitmap they are called on,
 * while Crop, Resized and Widened return a new one. Where pixels have to be blended, the work goes
 * through Mix, which weighs colours by alpha. Crop and Widened leave some pixels unwritten and
 * count on a new bitmap starting out clear.
 */
#include "tools/avatars/bitmap.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace tidemates::art {
namespace {

// Mixes pixels by their coverage, so that the colour of a clear pixel never shows as a fringe.
class Mix {
 public:
  // Weights for one result should add up to 1, or less where something is meant to stay clear.
  // Opaque red and a clear pixel at 0.5 each give coverages of 127.5 and 0, so the red stays 255
  // and only the alpha drops, to 128.
  void Add(const Bitmap::Pixel& pixel, float weight) {
    const float coverage = pixel[3] * weight;
    for (int i = 0; i < 3; ++i) colour_[i] += pixel[i] * coverage;
    alpha_ += coverage;
  }

  Bitmap::Pixel Result() const {
    // Besides dropping pixels that would round to alpha 0, this keeps the divisions below from
    // dividing by zero.
    if (alpha_ < 0.5f) return {};
    const auto byte = [](float value) { return static_cast<uint8_t>(std::min(value + 0.5f, 255.0f)); };
    return {byte(colour_[0] / alpha_), byte(colour_[1] / alpha_), byte(colour_[2] / alpha_), byte(alpha_)};
  }

 private:
  // Sums of channel times coverage, which become colours only once divided by alpha_.
  std::array<float, 3> colour_{};
  float alpha_ = 0;
};

// How much of pixel `index` lies between `from` and `to`.
float Overlap(int index, float from, float to) { return std::min(index + 1.0f, to) - std::max(index + 0.0f, from); }

}  // namespace

Bitmap Bitmap::Load(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str())) {
    // The format must be set between the two calls: it makes libpng convert whatever the file
    // holds to four bytes a pixel, the layout pixels_ is filled with.
    image.format = PNG_FORMAT_RGBA;
    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    if (png_image_finish_read(&image, nullptr, bitmap.pixels_.data(), 0, nullptr)) return bitmap;
  }
  // Both a failed start and a failed read end up here, with libpng's own message.
  throw std::runtime_error(file.string() + ": " + image.message);
}

void Bitmap::Save(const std::filesystem::path& file) const {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream stream(file, std::ios::binary);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point with a value other than 0. The else
  // branch turns that into a failed stream, so the structs are freed before the check at the end
  // throws.
  if (setjmp(png_jmpbuf(png)) == 0) {
    const auto write = [](png_structp writer, png_bytep data, size_t size) {
      static_cast<std::ofstream*>(png_get_io_ptr(writer))->write(reinterpret_cast<char*>(data), size);
    };
    // The empty flush function is needed: given null, libpng would use its default, which takes
    // the stream pointer for a C FILE.
    png_set_write_fn(png, &stream, write, [](png_structp) {});
    // Flat art shrinks well this way, in a fraction of the time that trying every filter takes.
    png_set_filter(png, 0, PNG_FILTER_UP);
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, width_, height_, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, 0, 0);
    png_write_info(png, info);
    for (int y = 0; y < height_; ++y) png_write_row(png, At(0, y).data());
    png_write_end(png, nullptr);
  } else {
    stream.setstate(std::ios::failbit);
  }
  png_destroy_write_struct(&png, &info);
  // Stream errors stick, so this one check also catches a file that could not be opened and any
  // failed write before it.
  if (!stream.flush()) throw std::runtime_error("cannot write " + file.string());
}

// Any alpha above 0 counts as visible, and the part of `area` outside the bitmap is ignored. When
// nothing is visible, `right` is still -1 and the result is a box of one pixel at the corner of
// `area`, so its size is never zero.
Box Bitmap::VisibleBox(Box area) const {
  int left = width_, right = -1, top = height_, bottom = -1;
  for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, height_); ++y) {
    for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, width_); ++x) {
      if (At(x, y)[3] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y;
    }
  }
  if (right < 0) return {area.x, area.y, 1, 1};
  return {left, top, right - left + 1, bottom - top + 1};
}

Bitmap Bitmap::Crop(Box box) const {
  Bitmap cropped(box.width, box.height);
  // The negative offset moves the box's corner to (0, 0): for a box at (10, 5), pixel (10, 5)
  // lands there. Parts of the box beyond the edges stay clear.
  cropped.Draw(*this, -box.x, -box.y);
  return cropped;
}

void Bitmap::Draw(const Bitmap& top, int x, int y) {
  for (int row = std::max(y, 0); row < std::min(y + top.height_, height_); ++row) {
    for (int column = std::max(x, 0); column < std::min(x + top.width_, width_); ++column) {
      const Pixel& over = top.At(column - x, row - y);
      if (over[3] == 0) continue;
      Pixel& under = At(column, row);
      // An opaque pixel hides what is below and a clear one adds nothing, so copying gives the
      // exact value without rounding.
      if (over[3] == 255 || under[3] == 0) {
        under = over;
        continue;
      }
      Mix mix;
      mix.Add(over, 1);
      // The lower pixel fills what the upper leaves open: black at alpha 128 over opaque white
      // adds 128 and 127, giving alpha 255 and a grey of 127.
      mix.Add(under, 1 - over[3] / 255.0f);
      under = mix.Result();
    }
  }
}

// Each new pixel is the average of the source area it covers, with pixels cut by the edge counting
// in part. From width 3 to 2 the step is 1.5, so the first pixel takes column 0 at 2/3 and column
// 1 at 1/3.
Bitmap Bitmap::Resized(int width, int height) const {
  Bitmap resized(width, height);
  const float step_x = static_cast<float>(width_) / width, step_y = static_cast<float>(height_) / height;
  for (int y = 0; y < height; ++y) {
    // The limit stops a rounding error in the product from reaching a row past the last one.
    const float top = y * step_y, bottom = std::min<float>(top + step_y, height_);
    for (int x = 0; x < width; ++x) {
      const float left = x * step_x, right = std::min<float>(left + step_x, width_);
      Mix mix;
      for (int row = static_cast<int>(top); row < bottom; ++row) {
        const float row_weight = Overlap(row, top, bottom) / (step_x * step_y);
        for (int column = static_cast<int>(left); column < right; ++column) {
          mix.Add(At(column, row), row_weight * Overlap(column, left, right));
        }
      }
      resized.At(x, y) = mix.Result();
    }
  }
  return resized;
}

// Stretches each row about the middle column by its own factor, looking up for every target pixel
// where it comes from. At width 5 and factor 2, x = 0 reads from 2 - 2 * 0.5 = 1. A factor below 1
// narrows the row and leaves its ends clear.
Bitmap Bitmap::Widened(const std::function<double(int)>& factor) const {
  Bitmap widened(width_, height_);
  const double middle = (width_ - 1) / 2.0;
  for (int y = 0; y < height_; ++y) {
    const double step = 1 / factor(y);
    for (int x = 0; x < width_; ++x) {
      const double source = middle + (x - middle) * step;
      // The blend below also reads column + 1, which has to lie inside the row.
      if (source < 0 || source >= width_ - 1) continue;
      const int column = static_cast<int>(source);
      if (At(column, y) == At(column + 1, y)) {
        widened.At(x, y) = At(column, y);
        continue;
      }
      const auto fraction = static_cast<float>(source - column);
      Mix mix;
      mix.Add(At(column, y), 1 - fraction);
      mix.Add(At(column + 1, y), fraction);
      widened.At(x, y) = mix.Result();
    }
  }
  return widened;
}

// `across` and `down` measure how far a pixel's centre lies beyond the centre of the corner's
// circle, and are 0 along the straight edges. The alpha fades out over one pixel around the
// radius: in a 10 by 10 bitmap with radius 4, pixel (0, 0) is 4.95 away and turns clear, while (1,
// 1) at 3.54 keeps 96 percent. Scaling the alpha preserves transparency that was there before.
void Bitmap::RoundCorners(double radius) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const double across = std::max(std::abs(x + 0.5 - width_ / 2.0) - (width_ / 2.0 - radius), 0.0);
      const double down = std::max(std::abs(y + 0.5 - height_ / 2.0) - (height_ / 2.0 - radius), 0.0);
      At(x, y)[3] = static_cast<uint8_t>(At(x, y)[3] * std::clamp(radius + 0.5 - std::hypot(across, down), 0.0, 1.0));
    }
  }
}

}  // namespace tidemates::art
