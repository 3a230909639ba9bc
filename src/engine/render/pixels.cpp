#include "engine/render/pixels.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "engine/base/error.h"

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
  for (const char byte : file.substr(at, length)) value = value << 8 | static_cast<std::uint8_t>(byte);
  return static_cast<int>(value);
}

// Refuses a file cut short, or with a chunk longer than the file, before anything is allocated for its pixels.
void RequireWholePng(std::string_view file) {
  constexpr std::size_t kChunkFrame = 12;  // Length, type and checksum.
  for (std::size_t at = kPngSignature.size();;) {
    const std::size_t size = kChunkFrame + static_cast<std::uint32_t>(BigEndian(file, at, 4));
    if (size > file.size() - at) throw DataError("the picture is cut short");
    if (file.substr(at + 4, 4) == "IEND") return;
    at += size;
  }
}

PixelSize MeasureJpeg(std::string_view file) {
  for (std::size_t at = kJpegSignature.size();;) {
    const int marker = BigEndian(file, at, 2);
    const bool starts_frame = (marker & 0xfff0) == 0xffc0 && marker != 0xffc4 && marker != 0xffc8 && marker != 0xffcc;
    if (starts_frame) return {BigEndian(file, at + 7, 2), BigEndian(file, at + 5, 2)};
    const bool is_padding = marker == 0xffff;
    at += is_padding ? 1 : 2 + BigEndian(file, at + 2, 2);
  }
}

// What libpng reads from, and what it said when it failed.
struct PngReading {
  std::string_view rest;
  std::string error;
};

// Reads the file of `reading` into `rows`. libpng leaves a function by longjmp, so nothing in here has a destructor.
bool ReadPng(png_structp png, png_infop info, const Pixels& pixels, std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  if (static_cast<int>(png_get_image_width(png, info)) != pixels.Width() ||
      static_cast<int>(png_get_image_height(png, info)) != pixels.Height() ||
      png_get_rowbytes(png, info) != static_cast<std::size_t>(pixels.Width()) * sizeof(Rgba)) {
    png_error(png, "its header does not match its size");
  }
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  return true;
}

// Decodes straight into RGBA rows; SDL_image would decode into a surface of the file's own format, to be converted.
Pixels DecodePng(std::string_view file, PixelSize size) {
  Pixels pixels(size);
  std::vector<png_bytep> rows(static_cast<std::size_t>(size.height));
  for (int y = 0; y < size.height; ++y) rows[y] = reinterpret_cast<png_bytep>(&pixels.At(0, y));
  PngReading reading{file.substr(kPngSignature.size()), {}};
  const auto fail = [](png_structp png, png_const_charp message) {
    static_cast<PngReading*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
  };
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, fail, [](png_structp, png_const_charp) {});
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    throw std::bad_alloc();
  }
  png_set_read_fn(png, &reading, [](png_structp png, png_bytep data, std::size_t length) {
    std::string_view& rest = static_cast<PngReading*>(png_get_io_ptr(png))->rest;
    if (length > rest.size()) png_error(png, "the picture is cut short");
    std::memcpy(data, rest.data(), length);
    rest.remove_prefix(length);
  });
  png_set_sig_bytes(png, static_cast<int>(kPngSignature.size()));
  const bool read = ReadPng(png, info, pixels, rows);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!read) throw DataError(fmt::format("the picture is damaged: {}", reading.error));
  return pixels;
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

Pixels::Pixels(PixelSize size, Rgba fill)
    : size_(Checked(size)), data_(static_cast<std::size_t>(size.width) * size.height, fill) {}

PixelSize Pixels::Measure(std::string_view file) {
  if (file.starts_with(kPngSignature)) return Checked({BigEndian(file, 16, 4), BigEndian(file, 20, 4)});
  if (file.starts_with(kJpegSignature)) return Checked(MeasureJpeg(file));
  throw DataError("not a PNG or JPEG picture");
}

Pixels Pixels::Decode(std::string_view file) {
  if (file.starts_with(kPngSignature)) {
    RequireWholePng(file);
    return DecodePng(file, Measure(file));
  }
  Pixels pixels(Measure(file));
  const Surface decoded(IMG_Load_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1),
                        SDL_FreeSurface);
  const bool whole = decoded && PixelSize{decoded->w, decoded->h} == pixels.Size();
  if (!whole || SDL_SetSurfaceBlendMode(decoded.get(), SDL_BLENDMODE_NONE) != 0 ||
      SDL_BlitSurface(decoded.get(), nullptr, ViewOf(pixels).get(), nullptr) != 0) {
    throw DataError(fmt::format("the picture is damaged: {}", SDL_GetError()));
  }
  return pixels;
}

std::string Pixels::EncodePng() const {
  return Encode(*this, [](SDL_Surface* surface, SDL_RWops* out) { return IMG_SavePNG_RW(surface, out, 0); });
}

std::string Pixels::EncodeJpeg(int quality) const {
  return Encode(*this, [=](SDL_Surface* surface, SDL_RWops* out) { return IMG_SaveJPG_RW(surface, out, 0, quality); });
}

Pixels Pixels::Crop(PixelRect area) const {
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
  for (int y = 0; y < Height() / 2; ++y) std::swap_ranges(&At(0, y), &At(0, y) + Width(), &At(0, Height() - 1 - y));
}

void Pixels::Premultiply() {
  for (Rgba *pixel = data_.data(), *end = pixel + data_.size(); pixel != end; ++pixel) {
    const int alpha = pixel->a;
    if (alpha == 255) continue;
    pixel->r = static_cast<std::uint8_t>((pixel->r * alpha + 127) / 255);
    pixel->g = static_cast<std::uint8_t>((pixel->g * alpha + 127) / 255);
    pixel->b = static_cast<std::uint8_t>((pixel->b * alpha + 127) / 255);
  }
}

void Pixels::Unpremultiply() {
  for (Rgba& pixel : data_) {
    if (pixel.a == 255 || pixel.a == 0) continue;
    for (std::uint8_t* channel : {&pixel.r, &pixel.g, &pixel.b}) {
      *channel = static_cast<std::uint8_t>(std::min(255, (*channel * 255 + pixel.a / 2) / pixel.a));
    }
  }
}

}  // namespace tidemates
