#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
  EXPECT_EQ(Pixels::Measure(jpeg), pixels.Size());
  EXPECT_NEAR(Pixels::Decode(jpeg).At(23, 15).g, kOrange.g, 4);

  pixels.At(3, 1) = {1, 2, 3, 4};
  EXPECT_TRUE(std::ranges::equal(Pixels::Decode(pixels.EncodePng()).Data(), pixels.Data()));
}

TEST(Pixels, RefuseDamagedFiles) {
  const std::string png = Pixels({64, 64}, kOrange).EncodePng();
  std::string huge = png;
  huge[16] = 0x7f;
  const std::string overlong_chunk = std::string(png).insert(33, std::string("\0\0\xae\x06", 4) + "bKGD");
  for (const std::string& file : {std::string(), std::string("GIF89a"), std::string("\xff\xd8\xff\xe0"),
                                  png.substr(0, 20), png.substr(0, 50), huge, overlong_chunk}) {
    EXPECT_THROW(Pixels::Decode(file), std::runtime_error);
  }
  EXPECT_THAT([] { Texture::FromFile("nonsense", "cover.png"); }, ThrowsMessage<DataError>(HasSubstr("cover.png")));
}

TEST(Texture, IsLoadedOnFirstUseSharedAndFreedWithItsLastUser) {
  test::MountFiles({{"art/Sun.png", Pixels({4, 2}, kOrange).EncodePng()}});
  const int before = Texture::LiveCount();
  Sprite first = Sprite::Load("ART/sun");
  Sprite second = first;
  EXPECT_EQ(Texture::LiveCount(), before);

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
  EXPECT_EQ(texture->Copy({2, 1, 2, 2})->Read().At(0, 0), kOrange);
  EXPECT_THROW(texture->Copy({3, 3, 2, 2}), std::out_of_range);
}

TEST(SpriteAtlas, HoldsThePicturesOfOneFolder) {
  const std::string png = Pixels({1, 1}).EncodePng();
  test::MountFiles({{"cast/Tops/Top.3.png", png}, {"cast/Tops/old/top.4.png", png}});
  const std::optional<SpriteAtlas> atlas = SpriteAtlas::Load("cast/tops");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->GetSprite("top.3").Name(), "Top.3");
  EXPECT_FALSE(atlas->GetSprite("top.4"));
  EXPECT_FALSE(SpriteAtlas::Load("cast/hats"));
}

}  // namespace
}  // namespace tidemates
