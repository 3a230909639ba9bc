/*
 * The constructor measures the picture, checks the area against it and, for a PNG file, brings
 * libpng up to its first row. Advance then takes one of three paths: JPEG and interlaced PNG files
 * are decoded whole and handed to Finish, while other PNG files go row by row into kept_, which
 * becomes area_pixels_ at the bottom of the area. An error inside libpng jumps back into Begin or
 * Read, which return false, and their caller throws through Fail.
 */
#include "engine/render/pixel_reader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/base/error.h"

namespace tidemates {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

int BigEndian(std::string_view file, std::size_t at) {
  if (at + 4 > file.size()) throw DataError("the picture is cut short");
  std::uint32_t value = 0;
  for (const char byte : file.substr(at, 4)) value = value << 8 | static_cast<std::uint8_t>(byte);
  return static_cast<int>(value);
}

// Refuses a file cut short, or with a chunk longer than the file, before anything is allocated for its pixels.
void RequireWholePng(std::string_view file) {
  constexpr std::size_t kChunkFrame = 12;  // Length, type and checksum.
  for (std::size_t at = kPngSignature.size();;) {
    // A chunk with 13 bytes of data takes 25, which moves `at` from 8 to 33. The cast undoes
    // BigEndian's int, which is negative for a length with its top bit set.
    const std::size_t size = kChunkFrame + static_cast<std::uint32_t>(BigEndian(file, at));
    // BigEndian has just read at `at`, so this subtraction cannot wrap around. Once it passes, the
    // type read next is known to lie within the file.
    if (size > file.size() - at) throw DataError("the picture is cut short");
    if (file.substr(at + 4, 4) == "IEND") return;
    at += size;
  }
}

Pixels DecodeJpeg(std::string_view file, PixelSize size) {
  Pixels pixels(size);
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> decoded(
      IMG_Load_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1), SDL_FreeSurface);
  // This surface owns no pixels. It lies over the memory of `pixels`, so the blit below converts
  // whatever format the decoder gave and writes straight into the result.
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> view(
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.Data().data(), size.width, size.height, 32, size.width * 4,
                                         SDL_PIXELFORMAT_RGBA32),
      SDL_FreeSurface);
  const bool whole = decoded && view && PixelSize{decoded->w, decoded->h} == size;
  // Without this mode, a picture with alpha would be blended with the transparent pixels already
  // there instead of copied.
  if (!whole || SDL_SetSurfaceBlendMode(decoded.get(), SDL_BLENDMODE_NONE) != 0 ||
      SDL_BlitSurface(decoded.get(), nullptr, view.get(), nullptr) != 0) {
    throw DataError(fmt::format("the picture is damaged: {}", SDL_GetError()));
  }
  return pixels;
}

}  // namespace

// libpng leaves a function by longjmp, so the functions that call it hold nothing with a destructor.
struct PixelReader::Png {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string_view rest;
  std::string error;
  PixelSize size;
  int passes = 1;
  // Rows read so far, over all passes.
  int rows_read = 0;
  // One row of the file, for a picture read row by row.
  std::vector<Rgba> row;

  ~Png() { png_destroy_read_struct(&png, &info, nullptr); }

  // Reads the header and sets the pixels that rows are read in.
  bool Begin() {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_read_info(png, info);
    // Together these turn every kind of PNG into four bytes a pixel, in the order of Rgba:
    // palettes and greys are widened, 16 bits are cut to 8, and a missing alpha becomes 255. They
    // must come before png_read_update_info, which works out the new row size from them.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Rows are written into buffers of size.width pixels, so a longer row would run past their
    // end. A picture 100 wide must give 400 bytes a row.
    if (static_cast<int>(png_get_image_width(png, info)) != size.width ||
        static_cast<int>(png_get_image_height(png, info)) != size.height ||
        png_get_rowbytes(png, info) != static_cast<std::size_t>(size.width) * sizeof(Rgba)) {
      png_error(png, "its header does not match its size");
    }
    return true;
  }

  // Reads `count` rows into `rows`; each pass of an interlaced file fills in more of the same rows.
  bool Read(int count, Rgba* const* rows) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    for (int read = 0; read < count; ++read) png_read_row(png, reinterpret_cast<png_bytep>(rows[read]), nullptr);
    return true;
  }

  [[noreturn]] void Fail() const { throw DataError(fmt::format("the picture is damaged: {}", error)); }
};

PixelReader::PixelReader(std::string_view file, std::optional<PixelRect> area, bool premultiply)
    : file_(file), premultiply_(premultiply) {
  const PixelSize size = Pixels::Measure(file);
  area_ = area.value_or(PixelRect{0, 0, size.width, size.height});
  // Subtracting instead of adding keeps a huge x or width from overflowing. In a picture 100 wide,
  // an area 20 wide may start at 80 at most.
  if (area_.x < 0 || area_.y < 0 || area_.width <= 0 || area_.height <= 0 || area_.x > size.width - area_.width ||
      area_.y > size.height - area_.height) {
    throw std::out_of_range("the area reaches outside the picture");
  }
  // A null png_ is how Advance and PixelsLeft recognise a JPEG file.
  if (!file.starts_with(kPngSignature)) return;
  RequireWholePng(file);
  png_ = std::make_unique<Png>();
  png_->size = size;
  png_->rest = file.substr(kPngSignature.size());
  // libpng requires an error handler that does not return. The message is copied before the jump
  // abandons the frames below.
  const auto fail = [](png_structp png, png_const_charp message) {
    static_cast<Png*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
  };
  png_->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, png_.get(), fail, [](png_structp, png_const_charp) {});
  png_->info = png_->png ? png_create_info_struct(png_->png) : nullptr;
  if (!png_->info) throw std::bad_alloc();
  png_set_read_fn(png_->png, png_.get(), [](png_structp png, png_bytep data, std::size_t length) {
    std::string_view& rest = static_cast<Png*>(png_get_io_ptr(png))->rest;
    if (length > rest.size()) png_error(png, "the picture is cut short");
    std::memcpy(data, rest.data(), length);
    rest.remove_prefix(length);
  });
  png_set_sig_bytes(png_->png, static_cast<int>(kPngSignature.size()));
  if (!png_->Begin()) png_->Fail();
  if (png_->passes == 1) {
    png_->row.resize(static_cast<std::size_t>(size.width));
    kept_.reserve(static_cast<std::size_t>(area_.width) * area_.height);
  }
}

PixelReader::~PixelReader() = default;

std::int64_t PixelReader::PixelsLeft() const {
  if (complete_) return 0;
  const PixelSize size = png_ ? png_->size : Pixels::Measure(file_);
  // Rows above the area count too, as they must be decoded to reach it. With an area from row 100
  // up to 150, a width of 200 and 30 rows read, (150 - 30) * 200 = 24000 pixels are left.
  const int rows = png_ && png_->passes == 1 ? area_.y + area_.height - png_->rows_read : size.height;
  return static_cast<std::int64_t>(rows) * size.width;
}

bool PixelReader::Advance(std::int64_t pixels) {
  if (complete_) return true;
  if (!png_) {
    Finish(DecodeJpeg(file_, Pixels::Measure(file_)));
    return true;
  }
  Png& png = *png_;
  if (png.passes > 1) {
    Pixels whole(png.size);
    std::vector<Rgba*> rows;
    for (int y = 0; y < png.size.height; ++y) rows.push_back(&whole.At(0, y));
    for (int pass = 0; pass < png.passes; ++pass) {
      if (!png.Read(png.size.height, rows.data())) png.Fail();
    }
    Finish(std::move(whole));
    return true;
  }
  const int end = area_.y + area_.height;
  // Rounds down to whole rows, but never to none: for a width of 300, 1000 pixels make 3 rows and
  // 100 pixels make 1.
  const auto wanted = std::max<std::int64_t>(1, pixels / png.size.width);
  const int count = static_cast<int>(std::min<std::int64_t>(wanted, end - png.rows_read));
  Rgba* const row = png.row.data();
  for (int read = 0; read < count; ++read) {
    if (!png.Read(1, &row)) png.Fail();
    // Rows above the area land in the same buffer and are dropped.
    if (png.rows_read++ < area_.y) continue;
    kept_.insert(kept_.end(), row + area_.x, row + area_.x + area_.width);
    if (premultiply_) Premultiply(std::span(kept_).last(area_.width));
  }
  if (png.rows_read < end) return false;
  // `png` and `row` dangle from here on.
  png_.reset();
  area_pixels_ = Pixels({area_.width, area_.height}, std::move(kept_));
  complete_ = true;
  return true;
}

void PixelReader::Finish(Pixels whole) {
  area_pixels_ = area_ == PixelRect{0, 0, whole.Width(), whole.Height()} ? std::move(whole) : whole.Crop(area_);
  if (premultiply_) area_pixels_.Premultiply();
  png_.reset();
  complete_ = true;
}

}  // namespace tidemates
