/*
 * Checks that pictures keep their pixels through encoding, decoding in full or in steps, and
 * cutting, and that textures put decoding off until it is needed. The sources are a plain colour,
 * a varied pattern, and PNG files written row by row with libpng, so that the pixel format and
 * interlacing can be chosen. The later tests play the part of the frame loop: they begin a frame,
 * request textures, then have the requested ones decoded. Time already spent in a frame and
 * decoding done in the frame before both change the outcome, so the order and number of these
 * calls matter.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include <thread>

#include "engine/async/time.h"
#include "engine/base/log.h"
#include "engine/render/pixel_reader.h"
#include "engine/render/sprite.h"
#include "support/memory_resources.h"

namespace tidemates {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr Rgba kOrange{250, 120, 10, 255};

TEST(Pixels, SurviveBothFileFormats) {
  Pixels pixels({24, 16}, kOrange);
  const std::string jpeg = pixels.EncodeJpeg();
  // Measure must give the size that the decoder would, here for a JPEG. The colour is compared
  // within 4 because JPEG is lossy, and at the last pixel, (23, 15).
  EXPECT_EQ(Pixels::Measure(jpeg), pixels.Size());
  EXPECT_NEAR(Pixels::Decode(jpeg).At(23, 15).g, kOrange.g, 4);

  // PNG is lossless, so one odd pixel with a low alpha must come back exactly. This would fail if
  // the colour were multiplied by the alpha on the way.
  pixels.At(3, 1) = {1, 2, 3, 4};
  EXPECT_TRUE(std::ranges::equal(Pixels::Decode(pixels.EncodePng()).Data(), pixels.Data()));
}

// A PNG file in any of the file's own formats, of rows of `width` pixels.
std::string EncodeRows(int width, int colour_type, int depth, int interlace,
                       const std::vector<std::vector<png_byte>>& rows) {
  std::string file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng hands over the file in pieces. The string travels as the io pointer because a lambda
  // passed as a C callback cannot capture.
  png_set_write_fn(
      png, &file,
      [](png_structp writer, png_bytep data, std::size_t size) {
        static_cast<std::string*>(png_get_io_ptr(writer))->append(reinterpret_cast<char*>(data), size);
      },
      nullptr);
  png_set_IHDR(png, info, width, static_cast<png_uint_32>(rows.size()), depth, colour_type, interlace,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (colour_type == PNG_COLOR_TYPE_PALETTE) {
    const std::array<png_color, 2> palette{{{9, 8, 7}, {6, 5, 4}}};
    // The transparency table may be shorter than the palette: entry 0 gets alpha 16 and entry 1,
    // which has none, stays opaque.
    const std::array<png_byte, 1> opacity{16};
    png_set_PLTE(png, info, palette.data(), palette.size());
    png_set_tRNS(png, info, opacity.data(), opacity.size(), nullptr);
  }
  png_write_info(png, info);
  // For Adam7 libpng asks for seven passes and picks the pixels of each pass itself, so the full
  // rows are given again every time. Without interlacing there is one pass.
  for (int pass = png_set_interlace_handling(png); pass > 0; --pass) {
    for (const std::vector<png_byte>& row : rows) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}

TEST(Pixels, ReadEveryKindOfPng) {
  struct Case {
    int colour_type, depth, interlace;
    std::vector<png_byte> row;
    std::array<Rgba, 2> expected;
  };
  // Each row holds two pixels in the file's own layout. The 16-bit case expects the high byte of
  // each sample: the pair 255, 0 must give 255, where rescaling 65280 to eight bits would round to
  // 254. The palette case packs its pixels from the top bit down, so 0b0100'0000 is index 0 and
  // then index 1.
  const std::vector<Case> cases{
      {PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, {64, 255}, {{{64, 64, 64, 255}, {255, 255, 255, 255}}}},
      {PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, {64, 128, 255, 0}, {{{64, 64, 64, 128}, {255, 255, 255, 0}}}},
      {PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7, {1, 2, 3, 4, 5, 6}, {{{1, 2, 3, 255}, {4, 5, 6, 255}}}},
      {PNG_COLOR_TYPE_RGBA,
       16,
       PNG_INTERLACE_NONE,
       {1, 9, 2, 9, 3, 9, 128, 9, 4, 0, 5, 0, 6, 0, 255, 0},
       {{{1, 2, 3, 128}, {4, 5, 6, 255}}}},
      {PNG_COLOR_TYPE_PALETTE, 1, PNG_INTERLACE_NONE, {0b0100'0000}, {{{9, 8, 7, 16}, {6, 5, 4, 255}}}},
  };
  for (const Case& test : cases) {
    const Pixels pixels = Pixels::Decode(EncodeRows(2, test.colour_type, test.depth, test.interlace, {test.row}));
    EXPECT_TRUE(std::ranges::equal(pixels.Data(), test.expected)) << "colour type " << test.colour_type;
  }
}

// A picture of many colours and alphas, so that a row or column out of place shows.
Pixels Varied(PixelSize size) {
  Pixels pixels(size);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      // The casts wrap at 256. Pixel (3, 2) is {21, 22, 1, 6}, while at (39, 29) the alpha is 1131
      // modulo 256, which is 107. The first row and column have alpha 0.
      pixels.At(x, y) = {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                         static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(x * y)};
    }
  }
  return pixels;
}

std::string EncodeInterlaced(const Pixels& pixels) {
  std::vector<std::vector<png_byte>> rows;
  for (int y = 0; y < pixels.Height(); ++y) {
    // A row is taken as raw bytes, which relies on Rgba being four bytes in the order r, g, b, a.
    // For a width of 37 that makes 148 bytes, starting at pixel y * 37.
    const auto row = std::as_bytes(pixels.Data().subspan(static_cast<std::size_t>(y) * pixels.Width(), pixels.Width()));
    rows.emplace_back(reinterpret_cast<const png_byte*>(row.data()),
                      reinterpret_cast<const png_byte*>(row.data() + row.size()));
  }
  return EncodeRows(pixels.Width(), PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_ADAM7, rows);
}

TEST(PixelReader, GivesInStepsWhatAWholeDecodeGivesOfAnyPart) {
  const Pixels pixels = Varied({37, 23});
  const std::vector<std::pair<std::string, std::string>> files{
      {"png", pixels.EncodePng()}, {"interlaced png", EncodeInterlaced(pixels)}, {"jpeg", pixels.EncodeJpeg()}};
  for (const auto& [format, file] : files) {
    // The steps are compared with a whole decode of the same file, not with the source, since the
    // JPEG does not give the source back exactly.
    const Pixels whole = Pixels::Decode(file);
    if (format != "jpeg") EXPECT_TRUE(std::ranges::equal(whole.Data(), pixels.Data())) << format;
    for (const PixelRect area : {PixelRect{0, 0, 37, 23}, PixelRect{5, 7, 20, 9}}) {
      for (const bool premultiply : {false, true}) {
        PixelReader reader(file, area, premultiply);
        const std::int64_t left = reader.PixelsLeft();
        // Starts at one because the loop does not count the last call to Advance, the one that
        // returns true.
        int steps = 1;
        while (!reader.Advance(2 * 37)) ++steps;
        // The expected part is cut first and multiplied by its alpha afterwards, so the reader
        // must give the same values as that order does.
        Pixels expected = whole.Crop(area);
        if (premultiply) expected.Premultiply();
        EXPECT_TRUE(std::ranges::equal(reader.Take().Data(), expected.Data())) << format << " " << area.y;
        EXPECT_EQ(reader.PixelsLeft(), 0);
        if (format != "png") continue;
        // Two rows a step, and none below the part.
        EXPECT_EQ(left, 37 * (area.y + area.height)) << area.y;
        EXPECT_EQ(steps, (area.y + area.height + 1) / 2) << area.y;
      }
    }
    // 30 + 8 is 38, one column past the width, and the constructor refuses it before any step is
    // taken.
    EXPECT_THROW(PixelReader(file, PixelRect{30, 0, 8, 1}), std::out_of_range) << format;
  }
}

TEST(PixelReader, SaysPartWayThatAFileIsDamaged) {
  std::string file = Varied({200, 200}).EncodePng();
  // Within the pixel data, which a CRC covers.
  file[file.size() * 2 / 3] ^= 0x5a;
  // The constructor must accept the file, as the damage lies further on. A budget of 200 pixels is
  // one row, so some calls succeed before the damaged data is reached.
  PixelReader reader(file);
  int steps = 0;
  EXPECT_THROW(while (!reader.Advance(200))++ steps, DataError);
  EXPECT_GT(steps, 0);
}

TEST(Pixels, RefuseDamagedFiles) {
  const std::string png = Pixels({64, 64}, kOrange).EncodePng();
  std::string huge = png;
  // Byte 16 is the top byte of the width, after the 8-byte signature and the length and type of
  // the IHDR chunk. The width becomes 0x7f000040, over two thousand million pixels.
  huge[16] = 0x7f;
  // Offset 33 is where IHDR ends: 8 bytes of signature and 25 of chunk. The inserted chunk claims
  // 0xae06, or 44550, bytes, more than the file has left. The length is given to the string as 4
  // because its first byte is zero.
  const std::string overlong_chunk = std::string(png).insert(33, std::string("\0\0\xae\x06", 4) + "bKGD");
  for (const std::string& file : {std::string(), std::string("GIF89a"), std::string("\xff\xd8\xff\xe0"),
                                  png.substr(0, 20), png.substr(0, 50), huge, overlong_chunk}) {
    EXPECT_THROW(Pixels::Decode(file), std::runtime_error);
  }
  // Contents that are no picture at all are refused as soon as the texture is made, and the error
  // carries the name passed beside them.
  EXPECT_THAT([] { Texture::FromFile("nonsense", "cover.png"); }, ThrowsMessage<DataError>(HasSubstr("cover.png")));
}

TEST(Texture, IsLoadedOnFirstUseSharedAndFreedWithItsLastUser) {
  test::MountFiles({{"art/Sun.png", Pixels({4, 2}, kOrange).EncodePng()}});
  const int before = Texture::LiveCount();
  // The path differs from the mounted file in case and leaves out the extension. Loading the
  // sprite creates no texture, as the unchanged live count shows.
  Sprite first = Sprite::Load("ART/sun");
  Sprite second = first;
  EXPECT_EQ(Texture::LiveCount(), before);

  // Asking for the size is what loads the texture. The copy was made before that, yet both sprites
  // must end up with the same one.
  EXPECT_EQ(first.Size(), Vec2(4, 2));
  EXPECT_EQ(first.GetTexture(), second.GetTexture());
  first = nullptr;
  EXPECT_EQ(Texture::LiveCount(), before + 1);
  second = nullptr;
  EXPECT_EQ(Texture::LiveCount(), before);
}

TEST(Texture, CopiesAPartOfItself) {
  Pixels pixels({4, 4});
  pixels.At(2, 1) = kOrange;
  const TexturePtr texture = Texture::FromPixels(pixels);
  // Pixel (0, 0) of the copy is (2, 1) of the source. A part at (3, 3) of size 2 would reach
  // column 5 of 4, so it is refused rather than cut short.
  EXPECT_EQ(texture->Copy({2, 1, 2, 2})->Read().At(0, 0), kOrange);
  EXPECT_THROW(texture->Copy({3, 3, 2, 2}), std::out_of_range);
}

TEST(Texture, CopiesAPartOfAFileAndOfACopy) {
  const TexturePtr texture = Texture::FromFile(Varied({40, 30}).EncodePng());
  const TexturePtr part = texture->Copy({10, 5, 20, 20})->Copy({3, 4, 5, 6});
  // Offsets of nested copies add up: 10 + 3 and 5 + 4 give the corner (13, 9).
  EXPECT_TRUE(std::ranges::equal(part->Read().Data(), Varied({40, 30}).Crop({13, 9, 5, 6}).Data()));
}

// As a frame that has already done its share of work: it decodes one step of a picture, if the frame before decoded
// none.
void BeginLongFrame() {
  Time::BeginFrame(0.02s);
  Time::BeginFrameWork();
  // A sleep lasts at least as long as asked, so a slow machine can make the frame longer but not
  // too short for its purpose.
  std::this_thread::sleep_for(2ms);
}

bool DrawFrame(const std::vector<TexturePtr>& drawn) {
  BeginLongFrame();
  // Requests are made anew in each frame, before the decoding. The result is true when a picture
  // was completed in this frame, not when nothing is left to do: a frame that draws decoded
  // pictures alone gives false.
  for (const TexturePtr& texture : drawn) texture->Request();
  return DecodeRequestedPictures();
}

TEST(Texture, TheScreensPicturesAreDecodedStepByStepSmallestFirst) {
  const TexturePtr large = Texture::FromFile(Pixels({1024, 100}, kOrange).EncodePng(), "large");
  const TexturePtr small = Texture::FromFile(Pixels({8, 8}, kOrange).EncodePng(), "small");
  const TexturePtr in_memory = Texture::FromPixels(Pixels({8, 8}, kOrange));
  EXPECT_TRUE(in_memory->IsDecoded());

  // The small picture is finished first although the large one was requested before it. The
  // texture made from pixels has nothing to decode and is not counted as waiting.
  EXPECT_TRUE(DrawFrame({large, small, in_memory}));
  EXPECT_TRUE(small->IsDecoded());
  EXPECT_FALSE(large->IsDecoded());
  EXPECT_EQ(WaitingPictureCount(), 1);
  // Eight rows of 1024 pixels a step, a step every other long frame.
  int frames = 0;
  do {
    ++frames;
  } while (!DrawFrame({large, small}));
  // The frame above spent its step on the small picture, so the first frame here decodes nothing.
  // 100 rows at 8 a step take 13 steps, which fall on frames 2, 4 and so on up to 26.
  EXPECT_EQ(frames, 2 * (100 / 8 + 1));
  EXPECT_TRUE(large->IsDecoded());
  EXPECT_EQ(WaitingPictureCount(), 0);
}

TEST(Texture, APictureLeftOffTheScreenWaitsNoMoreAndAWholeDecodeTakesItAtOnce) {
  const TexturePtr large = Texture::FromFile(Pixels({1024, 100}, kOrange).EncodePng(), "large");
  const TexturePtr small = Texture::FromFile(Pixels({8, 8}, kOrange).EncodePng(), "small");
  EXPECT_FALSE(DrawFrame({large}));
  // A frame without requests leaves the large picture waiting. It is dropped in the next one,
  // where another picture is drawn in its place.
  EXPECT_FALSE(DrawFrame({}));
  EXPECT_EQ(WaitingPictureCount(), 1);
  EXPECT_TRUE(DrawFrame({small}));
  EXPECT_EQ(WaitingPictureCount(), 0);
  EXPECT_FALSE(large->IsDecoded());

  EXPECT_FALSE(DrawFrame({large}));
  // Decode finishes the rest at once, whatever steps were already taken, and takes the picture off
  // the waiting list.
  large->Decode();
  EXPECT_TRUE(large->IsDecoded());
  EXPECT_EQ(WaitingPictureCount(), 0);

  // A drawing whose pictures are all decoded leaves none waiting either.
  const TexturePtr other = Texture::FromFile(Pixels({1024, 100}, kOrange).EncodePng(), "other");
  EXPECT_FALSE(DrawFrame({other}));
  EXPECT_FALSE(DrawFrame({small, large}));
  EXPECT_EQ(WaitingPictureCount(), 0);
  EXPECT_FALSE(other->IsDecoded());
}

TEST(Texture, AFrameUnderACoverDecodesForLonger) {
  // 25 steps, which long frames take one every other frame.
  const auto frames_to_decode = [](bool covered) {
    const TexturePtr large = Texture::FromFile(Pixels({1024, 200}, kOrange).EncodePng());
    int frames = 0;
    // The count goes up after the completing frame as well, so that frame is included in the
    // result.
    for (bool complete = false; !complete; ++frames) {
      if (covered) {
        // Longer than an uncovered frame may work before it decodes, not as long as a covered one.
        Time::BeginFrame(0.02s);
        // The loop below spins on the frame's own clock because a sleep could run well past 1.1
        // ms, beyond what even a covered frame allows.
        Time::BeginFrameWork();
        while (Time::FrameWork() < 1.1ms) continue;
        DecodeLongerThisFrame();
      } else {
        BeginLongFrame();
      }
      large->Request();
      complete = DecodeRequestedPictures();
    }
    return frames;
  };
  // The first frame decodes at once, so the steps fall on frames 1, 3, 5 and so on, and the 25th
  // falls on frame 49.
  EXPECT_EQ(frames_to_decode(false), 2 * 25 - 1);
  // Only an upper bound is checked, as how much a covered frame gets done depends on the speed of
  // the machine.
  EXPECT_LT(frames_to_decode(true), 2 * 25 - 1);
}

TEST(Texture, ADamagedPictureIsNamedAndDrawnClear) {
  std::vector<std::string> errors;
  Log::AddListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  const std::string png = Varied({64, 64}).EncodePng();
  // The closing IEND chunk takes 12 bytes, so cutting 20 also removes the last 8 of the chunk
  // before it. The start is whole, so making the texture succeeds and the damage is met when it is
  // decoded.
  const TexturePtr damaged = Texture::FromFile(png.substr(0, png.size() - 20), "cover.png");
  EXPECT_TRUE(DrawFrame({damaged}));
  // A failed picture counts as decoded, so it is not tried again in every frame. Its 4096 pixels
  // fit in a single step.
  EXPECT_TRUE(damaged->IsDecoded());
  ASSERT_EQ(errors.size(), 1);
  EXPECT_THAT(errors[0], HasSubstr("cover.png"));
}

TEST(SpriteAtlas, HoldsThePicturesOfOneFolder) {
  const std::string png = Pixels({1, 1}).EncodePng();
  test::MountFiles({{"cast/Tops/Top.3.png", png}, {"cast/Tops/old/top.4.png", png}});
  const std::optional<SpriteAtlas> atlas = SpriteAtlas::Load("cast/tops");
  ASSERT_TRUE(atlas);
  // Names are matched without regard to case but reported as the file spells them. Just the final
  // extension is removed, so "Top.3.png" keeps its ".3".
  EXPECT_EQ(atlas->GetSprite("top.3").Name(), "Top.3");
  // A picture in a subfolder does not belong to the atlas. It gives an empty sprite, and a folder
  // that does not exist gives no atlas.
  EXPECT_FALSE(atlas->GetSprite("top.4"));
  EXPECT_FALSE(SpriteAtlas::Load("cast/hats"));
}

}  // namespace
}  // namespace tidemates
