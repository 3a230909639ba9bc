/*
 * Holds the drawing tools to small cases: parts expanded from SVG text, the advice given for an
 * incomplete cast member, and the averaging of pixels when a picture shrinks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tools/avatars/bitmap.h"
#include "tools/avatars/figure.h"
#include "tools/avatars/part_library.h"

namespace tidemates::art {
namespace {

using testing::HasSubstr;

TEST(PartLibrary, TokensFlowIntoIncludedPartsAndAMistakeNamesItsPlace) {
  PartLibrary parts;
  parts.LoadText(R"(<svg>
    <g id="dot" size="1" colour="#000000"><circle r="$size" fill="$colour" stroke="$colour-1"/></g>
    <g id="face"><Part id="dot" size="7"/></g>
    <g id="broken"><Part id="face"/><rect x="$missing"/></g></svg>)",
                 "test.svg");
  // The size 7 that face sets beats dot's default of 1, while the caller's colour passes through
  // face and beats #000000. "$colour-1" is that colour shaded by -1, and the attributes come out
  // in alphabetical order.
  EXPECT_EQ(parts.Expand("face", {{"colour", "#ffffff"}}, "p"),
            R"(<circle fill="#ffffff" r="7" stroke=")" + Shade("#ffffff", -1) + R"("></circle>)");
  EXPECT_THAT([&] { parts.Expand("broken", {}, "p"); },
              testing::ThrowsMessage<std::runtime_error>(HasSubstr("broken: nothing gives $missing")));
}

TEST(RequireCastMember, NamesTheFileToAddToAndEveryOutfitMissing) {
  PartLibrary parts;
  parts.LoadText(R"(<svg><Preset id="oona" skin="#c68a5e"/><g id="oona.daywear"/><g id="oona.sleep"/></svg>)",
                 "looks.svg");
  // Oona has daywear and sleep, so four of the six outfits are missing; the first of them also
  // opens the message.
  EXPECT_THAT([&] { RequireCastMember(parts, "content/avatars", "reef_5", "oona"); },
              testing::ThrowsMessage<std::runtime_error>(
                  HasSubstr("content/avatars/outfits.svg: no part is named oona.swimwear. A cast member wears an "
                            "outfit for each dress: add a <g id=\"oona.DRESS\"> for each of daywear, swimwear, "
                            "partywear, sleep, eveningwear, finale, as the others' are drawn there (missing: "
                            "oona.swimwear, oona.partywear, oona.eveningwear, oona.finale)")));
  EXPECT_THAT([&] { RequireCastMember(parts, "content/avatars", "reef_5", "kai"); },
              testing::ThrowsMessage<std::runtime_error>(
                  HasSubstr("content/avatars/looks.svg: the book reef_5 casts 'kai', but no <Preset id=\"kai\">")));
}

TEST(Bitmap, ShrinkingTakesNoColourFromClearPixels) {
  Bitmap picture(2, 1);
  picture.At(0, 0) = {200, 100, 50, 255};
  // The alphas 255 and 0 average to 127.5, which rounds to 128. Colour is weighted by alpha, so
  // red stays 200 where a plain average would give 100.
  EXPECT_EQ(picture.Resized(1, 1).At(0, 0), (Bitmap::Pixel{200, 100, 50, 128}));
}

}  // namespace
}  // namespace tidemates::art
