// Decodes a PNG file a few rows at a time, so that a large picture can be spread over several frames. A JPEG file, or
// an interlaced PNG file, is decoded whole by the first step.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/pixels.h"

namespace tidemates {

class PixelReader {
 public:
  // Keeps only `area` of the picture, all of it by default, and decodes no row below it. The file must outlive the
  // reader. Throws a `DataError` for a file that is neither PNG nor JPEG or is cut short, and std::out_of_range for an
  // area outside the picture.
  explicit PixelReader(std::string_view file, std::optional<PixelRect> area = {}, bool premultiply = false);
  ~PixelReader();
  PixelReader(const PixelReader&) = delete;
  PixelReader& operator=(const PixelReader&) = delete;

  // Decodes about `pixels` more of the file, at least one row; true once the area is complete. Throws a `DataError`
  // when the file turns out to be damaged; the reader cannot go on after that.
  bool Advance(std::int64_t pixels);
  // What is left to decode, in pixels of the file.
  std::int64_t PixelsLeft() const;
  // The area, once Advance has said that it is complete.
  Pixels Take() { return std::move(area_pixels_); }

 private:
  struct Png;

  void Finish(Pixels whole);

  std::string_view file_;
  PixelRect area_;
  bool premultiply_;
  std::unique_ptr<Png> png_;
  // The rows of the area decoded so far. Its memory is reserved at the start and is touched only as rows come.
  std::vector<Rgba> kept_;
  Pixels area_pixels_;
  bool complete_ = false;
};

}  // namespace tidemates
