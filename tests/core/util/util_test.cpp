/*
 * Covers text and number formatting, digests, the removal of local data, an ordered table and the
 * lookup of cast photos. The plain tests are pure calls. Those on AppTest need the app's folders
 * and resources, and they lay down real files first, so that a missing result can only come from
 * the code under test.
 */
#include "core/util/util.h"

#include "characters/wardrobe/wardrobe_keys.h"
#include "core/util/serializable_dictionary.h"
#include "engine/base/preferences.h"
#include "engine/render/sprite.h"
#include "online/downloads/resources_ex.h"
#include "support/app_fixture.h"

namespace tidemates {
namespace {

using namespace Core::Util;

TEST(Util, Formats) {
  // A half is rounded up to 1,235; rounding to the even neighbour would give 1,234.
  EXPECT_EQ(NumberToString(1234.5), "1,235");
  EXPECT_EQ(NumberToString(1234.5, true), "1,234.50");
  // Numbers that have no Roman form here, above 3999 or negative, give an empty text.
  for (const auto& [number, roman] : {std::pair{14, "XIV"}, {3999, "MMMCMXCIX"}, {4000, ""}, {-1, ""}}) {
    EXPECT_EQ(NumberToRoman(number), roman);
  }
  // The first letter takes two bytes in UTF-8, so it has to be raised as a character, not as a
  // byte. The rest keeps its case.
  EXPECT_EQ(MakeFirstLetterUpperCase("émile mcKay"), "Émile mcKay");
  EXPECT_EQ(MyEscapeURL("a b+c"), "a%20b%2Bc");
  EXPECT_EQ(calcMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
  // Three parts are joined digit by digit, with the spaces around them ignored; a version of two
  // parts gives 0.
  EXPECT_EQ(VersionNumber(" 2.3.4 "), 234);
  EXPECT_EQ(VersionNumber("2.3"), 0);
  EXPECT_EQ(StringToExpression("happy"), AvatarExpresion::HAPPY);
  // A number is not taken as the index of an expression but falls back to IDLE.
  EXPECT_EQ(StringToExpression("4"), AvatarExpresion::IDLE);
}

TEST_F(AppTest, DeletingLocalDataLeavesNoTraceOfThePlayer) {
  const Path files = App::PersistentDataPath();
  const Path traces[] = {files / "Data/savegame.dat",     files / "Data/vars.dat.unreadable",
                         files / "Data/inbox.json",       files / "Events/raffle/local_data.txt",
                         files / "ParcelInfo/deep/a.txt", App::TemporaryCachePath() / "ParcelCache/a"};
  for (const Path& trace : traces) ASSERT_TRUE(WriteFile(trace, "x"));
  Prefs::SetInt(Constants::PREFS_TC_ACCEPTED, 1);

  // Leaves the store with a fresh change before its files go. The checks wait until the game has
  // quit, so that a save made on the way out would be noticed.
  App::Game()->SetGems(5);

  DeleteLocalData();
  Platform::Current().RequestQuit();
  game.Step();
  for (const Path& trace : traces) EXPECT_FALSE(exists(trace)) << trace;
  EXPECT_FALSE(Prefs::HasKey(Constants::PREFS_TC_ACCEPTED));
}

TEST(SerializableDictionary, KeepsItsOrderThroughJson) {
  using Table = SerializableDictionary<std::string, std::int64_t>;
  const auto read = FromJson<Table>(ParseJson(R"({"b": 1, "a": 2})"));
  Table table = read;
  // Setting a key that exists moves it to the end, and the comparison below does not mind the
  // order.
  table.Set("b", 1);
  EXPECT_EQ(DumpJson(ToJson(read)), R"({"b":1,"a":2})");
  EXPECT_EQ(DumpJson(ToJson(table)), R"({"a":2,"b":1})");
  EXPECT_TRUE(table == read);
  EXPECT_NE(table.GetHashCode(), read.GetHashCode());
  EXPECT_EQ(table["missing"], 0);
  EXPECT_EQ(table.GetValue(-1), 0);

  // Add does not look for the key, so the table now holds a 2, b 1, a 9 and a lookup finds the
  // first. JSON and a dictionary hold a key once, so both conversions throw.
  table.Add("a", 9);
  EXPECT_EQ(table["a"], 2);
  EXPECT_THROW(ToJson(table), DataError);
  EXPECT_THROW(table.AsDictionary(), DataError);
  EXPECT_FALSE(table.Remove(Table::Pair("a", 9)));
  // Removing by key takes only the first entry and uncovers the 9 behind it.
  EXPECT_TRUE(table.Remove("a"));
  EXPECT_EQ(table["a"], 9);

  EXPECT_EQ(table.GetKey(0), "b");
  // Two entries are left, b 1 and a 9, so index 2 is past the end and gives an empty key. The
  // lookup of "missing" above added nothing.
  EXPECT_EQ(table.GetKey(2), "");
  std::array<Table::Pair, 3> pairs;
  table.CopyTo(pairs, 1);
  EXPECT_EQ(pairs[1], Table::Pair("b", 1));
  EXPECT_EQ(pairs[2], Table::Pair("a", 9));
  // From index 2 the array has room for one of the two entries.
  EXPECT_THROW(table.CopyTo(pairs, 2), std::out_of_range);
}

TEST_F(AppTest, AResourcesDigestIsThatOfItsBytes) {
  const std::string quests = ResourcesEx::LoadText("Data/Quests/quests").value();
  EXPECT_EQ(calcFileMD5("Data/Quests/quests"), calcMD5(quests));
  // A missing resource has no digest, which differs from the digest of an empty one.
  EXPECT_EQ(calcFileMD5("Data/Quests/missing"), std::nullopt);
}

TEST_F(AppTest, ACastPhotoIsLookedForOnlyInItsBooksFolder) {
  // A real picture lies outside the book's folder, so the lookup fails because of the name, not
  // for want of a file.
  game.Screenshot(App::GetPersistentPath("amy_PIC.png"));
  EXPECT_FALSE(LoadTidematePIC("highward_1", "../../../../amy"));

  const Path folder = App::PlayerScreenshotsPath("highward_1");
  ASSERT_TRUE(WriteFile(folder / "amy_PIC.png", ReadFile(App::GetPersistentPath("amy_PIC.png")).value()));
  EXPECT_TRUE(LoadTidematePIC("highward_1", "amy"));
}

}  // namespace
}  // namespace tidemates
