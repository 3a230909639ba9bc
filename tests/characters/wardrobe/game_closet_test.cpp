/*
 * Checks the conversions between dresses, closet sections and storage keys, and then the look and
 * the owned items that Game keeps for each book. What Game stores is also read through
 * dictToUpload, whose paths use "@" where the closet's own keys use a dot.
 */
#include "characters/wardrobe/wardrobe_keys.h"
#include "core/util/util.h"
#include "engine/base/strings.h"
#include "support/app_fixture.h"

namespace tidemates {
namespace {

using enum ClosetSection;

TEST(WardrobeKeys, ADressAndTheSectionOfItsNameConvertToEachOther) {
  for (const AvatarDress dress : EnumValues<AvatarDress>()) {
    const auto section = ParseEnum<ClosetSection>(ToLower(EnumName(dress)));
    // A dress with no section of its own name falls back to swimwear. Several dresses may
    // therefore share that section, which is why the way back is checked only where the names
    // match.
    EXPECT_EQ(ToClosetSection(dress), section.value_or(swimwear)) << EnumName(dress);
    if (section) EXPECT_EQ(ToAvatarDress(*section), dress);
  }
  EXPECT_EQ(ToAvatarDress(shoes), AvatarDress::SWIMWEAR);
  EXPECT_EQ(Core::Util::AvatarDressToClosetSection(AvatarDress::WET), swimwear);
  // A key that already names a section keeps it, whatever section is passed; a section value
  // without a name is written as its number.
  EXPECT_EQ(Game::ClosetItem_GetFirebaseKey(daywear, "swimwear.12"), "swimwear@12");
  EXPECT_EQ(Game::ClosetItem_GetDotKey(static_cast<ClosetSection>(14), "3"), "14.3");
}

TEST_F(AppTest, ABookHasALookOnceItsSkinIsChosen) {
  Game& store = *App::Game();
  EXPECT_FALSE(store.HasCloset());
  store.SetCloset(skin, "3");
  store.SetCloset(earrings, "2");
  EXPECT_TRUE(store.HasCloset());

  store.DeleteCloset();
  EXPECT_FALSE(store.HasCloset());
  // Deleted choices read as their defaults, which differ from field to field.
  EXPECT_EQ(store.GetCloset(earrings), "_");
  EXPECT_EQ(store.GetCloset(tint), "brunette");
  EXPECT_EQ(store.dictToUpload().at("/library/highward_1/closet/event30_id"), "1");
}

TEST_F(AppTest, ItemsAreOwnedInTheBookThatTheyWereGivenTo) {
  Game& store = *App::Game();
  store.ClosetItem_Save(daywear, "3", 30);
  store.ClosetItem_Unlock(shoes, "4");
  store.ClosetItem_Unlock(shoes, "5", "sunmere_4");
  EXPECT_EQ(store.dictToUpload().at("/library/highward_1/closet_unlocks/daywear@3"), "30");
  EXPECT_EQ(store.dictToUpload().at("/library/highward_1/closet_unlocks/shoes@4"), "2");
  EXPECT_TRUE(store.ClosetItem_Owned(shoes, "5", "sunmere_4"));
  // Without a book argument the question concerns the current book, and item 5 went to sunmere_4.
  EXPECT_FALSE(store.ClosetItem_Owned(shoes, "5"));

  store.ClosetUsedItem_Save("daywear.3");
  EXPECT_TRUE(store.IsClosetItemUsed("daywear.3"));
}

}  // namespace
}  // namespace tidemates
