/*
 * Parses one small configuration and checks how a skin's own lists combine with the shared props
 * and the per-episode unlocks. Skins taken through GetSkin also see the shared lists, while the
 * raw entries in skins hold only their own.
 */
#include "characters/wardrobe/avatar_config.h"

#include <gmock/gmock.h>

#include "characters/wardrobe/wardrobe_keys.h"
#include "support/app_fixture.h"

namespace tidemates {
namespace {

using testing::ElementsAre;

class AvatarConfigTest : public AppTest {
 protected:
  const AvatarConfig config = FromJson<AvatarConfig>(ParseJson(R"({
    "skins": [{"skin": "fair", "hair": ["1"]}, {"skin": "dark", "hair": ["2"]}],
    "props": {"earrings": ["hoop"]},
    "propsEpisodeUnlock": {"earrings": ["old/3", "gone/1/4", "new/5/5", "bare", "any/x", "later/6"]}})"));
};

TEST_F(AvatarConfigTest, OptionsComeFromTheToneOrTheSharedLists) {
  EXPECT_EQ(config.skins[0].Get(ClosetSection::earrings), nullptr);
  EXPECT_THAT(*config.GetSkin("dark").Get(ClosetSection::hair), ElementsAre("2"));
  // An unknown skin falls back to the first one, so "green" gets the hair of "fair".
  EXPECT_THAT(*config.GetSkin("green").Get(ClosetSection::hair), ElementsAre("1"));
  EXPECT_THAT(*config.GetSkin("fair").Get(ClosetSection::earrings), ElementsAre("hoop"));
  EXPECT_FALSE(config.GetSkin("fair").GetWithExtras(ClosetSection::nose, "cove_4"));
}

TEST_F(AvatarConfigTest, AnEpisodeAddsItsItemsWithTheNewestInFront) {
  App::Game()->PlayingEpisodeSet("cove_4", 5);
  const SkinConfig& tone = config.GetSkin("fair");
  // At episode 5, "old/3" and "new/5/5" apply, "gone/1/4" has ended and "later/6" has not begun.
  // "bare" names no episode and is left out, yet "any/x", whose episode is no number, is offered.
  EXPECT_THAT(*tone.GetWithExtras(ClosetSection::earrings, "cove_4"), ElementsAre("new", "hoop", "old", "any"));
  // The extras must go into a separate list: the configured one still holds only "hoop".
  EXPECT_THAT(*tone.Get(ClosetSection::earrings), ElementsAre("hoop"));
}

}  // namespace
}  // namespace tidemates
