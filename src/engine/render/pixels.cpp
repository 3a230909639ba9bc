/*
 * Measure reads the size from a file's header, and Decode leaves the pixels to PixelReader, whose
 * constructor calls Measure in turn. A size passes through Checked before a picture takes memory
 * for it, whether it comes from a file or a caller. Encoding lays an SDL surface over the pixels
 * and lets SDL_image write into a string through a small stream. Premultiply and Unpremultiply
 * work in place and nothing records which form the colours are in, so callers must keep track.
 */
#include "engine/render/pixels.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

#include "engine/base/error.h"
#include "engine/render/pixel_reader.h"

namespace tidemates {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using Stream = std::unique_ptr<SDL_RWops, decltype(&SDL_FreeRW)>;

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view kJpegSignature = "\xff\xd8";

PixelSize Checked(PixelSize size) {
  if (size.width <= 0 || size.height <= 0 || size.width > Pixels::kMaxSide || size.height > Pixels::kMaxSide) {
    throw DataError(fmt::format("a picture cannot be {} by {} pixels", size.width, size.height));
  }
  return size;
}

int BigEndian(std::string_view file, std::size_t at, std::size_t length) {
  if (at + length > file.size()) throw DataError("the picture is cut short");
  std::uint32_t value = 0;
  // The cast keeps a byte above 127 from being extended with ones where char is signed. The bytes
  // 01 2c give 300.
  for (const char byte : file.substr(at, length)) value = value << 8 | static_cast<std::uint8_t>(byte);
  return static_cast<int>(value);
}

PixelSize MeasureJpeg(std::string_view file) {
  for (std::size_t at = kJpegSignature.size();;) {
    const int marker = BigEndian(file, at, 2);
    // Frame headers run from c0 to cf, except for three markers in that range that mean something
    // else.
    const bool starts_frame = (marker & 0xfff0) == 0xffc0 && marker != 0xffc4 && marker != 0xffc8 && marker != 0xffcc;
    if (starts_frame) return {BigEndian(file, at + 7, 2), BigEndian(file, at + 5, 2)};
    const bool is_padding = marker == 0xffff;
    // The length counts its own two bytes but not the marker, so a length of 16 moves on by 18.
    // Even a length of 0 moves on by 2, so the loop ends at a frame or, past the last byte, with a
    // DataError.
    at += is_padding ? 1 : 2 + BigEndian(file, at + 2, 2);
  }
}

// Shares the memory of `pixels`.
Surface ViewOf(const Pixels& pixels) {
  return {SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba*>(pixels.Data().data()), pixels.Width(), pixels.Height(),
                                             32, pixels.Width() * 4, SDL_PIXELFORMAT_RGBA32),
          SDL_FreeSurface};
}

// Runs `save(surface, stream)` and gives what it wrote.
template <class Save>
std::string Encode(const Pixels& pixels, Save save) {
  const Surface surface = ViewOf(pixels);
  const Stream stream(SDL_AllocRW(), SDL_FreeRW);
  if (!surface || !stream) throw std::runtime_error(SDL_GetError());
  std::string file;
  stream->hidden.unknown.data1 = &file;
  // Writes only append, so seek ignores the place asked for and reports the bytes written so far.
  stream->seek = [](SDL_RWops* self, Sint64, int) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  stream->write = [](SDL_RWops* self, const void* data, std::size_t size, std::size_t count) {
    static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
  };
  if (save(surface.get(), stream.get()) != 0) {
    throw std::runtime_error(fmt::format("cannot encode the picture: {}", SDL_GetError()));
  }
  return file;
}

}  // namespace

// size_ is declared before data_, so Checked throws before anything is allocated. Swapping those
// members would undo that.
Pixels::Pixels(PixelSize size, Rgba fill)
    : size_(Checked(size)), data_(static_cast<std::size_t>(size.width) * size.height, fill) {}

Pixels::Pixels(PixelSize size, std::vector<Rgba> data) : size_(Checked(size)), data_(std::move(data)) {
  if (data_.size() != static_cast<std::size_t>(size.width) * size.height) {
    throw std::invalid_argument("the pixels do not fill the picture");
  }
}

PixelSize Pixels::Measure(std::string_view file) {
  // The width follows 8 bytes of signature, 4 of chunk length and 4 of chunk type. A value with
  // its top bit set turns negative, and Checked refuses it.
  if (file.starts_with(kPngSignature)) return Checked({BigEndian(file, 16, 4), BigEndian(file, 20, 4)});
  if (file.starts_with(kJpegSignature)) return Checked(MeasureJpeg(file));
  throw DataError("not a PNG or JPEG picture");
}

Pixels Pixels::Decode(std::string_view file) {
  // The budget below covers every row, so the first Advance finishes the picture.
  PixelReader reader(file);
  while (!reader.Advance(std::numeric_limits<std::int64_t>::max())) continue;
  return reader.Take();
}

std::string Pixels::EncodePng() const {
  // The 0 leaves the stream open, because Encode frees it.
  return Encode(*this, [](SDL_Surface* surface, SDL_RWops* out) { return IMG_SavePNG_RW(surface, out, 0); });
}

std::string Pixels::EncodeJpeg(int quality) const {
  return Encode(*this, [=](SDL_Surface* surface, SDL_RWops* out) { return IMG_SaveJPG_RW(surface, out, 0, quality); });
}

Pixels Pixels::Crop(PixelRect area) const {
  // Made first, so that its constructor refuses an empty or oversized area and the subtractions
  // below cannot overflow.
  Pixels part({area.width, area.height});
  if (area.x < 0 || area.y < 0 || area.x > Width() - area.width || area.y > Height() - area.height) {
    throw std::out_of_range("the area reaches outside the picture");
  }
  for (int y = 0; y < area.height; ++y) {
    std::copy_n(data_.begin() + (area.y + y) * Width() + area.x, area.width, &part.At(0, y));
  }
  return part;
}

void Pixels::FlipRows() {
  // Of 5 rows, 0 swaps with 4 and 1 with 3, while row 2 stays.
  for (int y = 0; y < Height() / 2; ++y) std::swap_ranges(&At(0, y), &At(0, y) + Width(), &At(0, Height() - 1 - y));
}

void Pixels::Premultiply() { tidemates::Premultiply(data_); }

void Premultiply(std::span<Rgba> pixels) {
  for (Rgba& pixel : pixels) {
    const int alpha = pixel.a;
    if (alpha == 255) continue;
    // Adding 127 rounds to the nearest value: 200 at alpha 128 becomes 25727 / 255 = 100.
    pixel.r = static_cast<std::uint8_t>((pixel.r * alpha + 127) / 255);
    pixel.g = static_cast<std::uint8_t>((pixel.g * alpha + 127) / 255);
    pixel.b = static_cast<std::uint8_t>((pixel.b * alpha + 127) / 255);
  }
}

// Not an exact inverse of Premultiply: 100 at alpha 128 comes back as 25564 / 128 = 199, not 200.
// Alpha 0 is skipped, as it cannot be divided by. A channel above its alpha is capped: 200 at
// alpha 100 would give 510.
void Pixels::Unpremultiply() {
  for (Rgba& pixel : data_) {
    if (pixel.a == 255 || pixel.a == 0) continue;
    for (std::uint8_t* channel : {&pixel.r, &pixel.g, &pixel.b}) {
      *channel = static_cast<std::uint8_t>(std::min(255, (*channel * 255 + pixel.a / 2) / pixel.a));
    }
  }
}

}  // namespace tidemates
