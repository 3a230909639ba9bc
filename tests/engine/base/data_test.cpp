/*
 * Covers reading and writing of data: lenient JSON, records filled from it through a schema,
 * Base64, and file names and set-aside files. Most tests pair an accepted input with a list of
 * inputs that must be refused by an empty result.
 */
#include <gtest/gtest.h>

#include "engine/base/digest.h"
#include "engine/base/files.h"
#include "engine/base/schema.h"
#include "support/temp_folder.h"

namespace tidemates {
namespace {

struct Offer {
  int gems = 5;
  float price = 0;
  std::map<std::string, std::vector<bool>> days;

  static void Describe(Schema<Offer>& schema) {
    schema.Field("gems", &Offer::gems);
    schema.Field("price", &Offer::price);
    schema.Field("days", &Offer::days);
  }
};

TEST(Json, ReadsLenientlyAndKeepsKeyOrder) {
  EXPECT_EQ(DumpJson(ParseJson("\xEF\xBB\xBF{'z': 'it\\'s \"x\" // y', /* no */ \"a\": [1,],}")),
            R"({"z":"it's \"x\" // y","a":[1]})");
  // The last text nests 100000 arrays, which must be refused rather than exhaust the stack.
  for (const std::string& bad : {std::string(), std::string("{'a':"), std::string("'a"), std::string(100000, '[')}) {
    EXPECT_FALSE(TryParseJson(bad));
  }
}

TEST(Records, KeepDefaultsForWhatIsMissingAndRefuseWhatDoesNotFit) {
  // Names match by exact case here, so GEMS is ignored like any unknown key and gems keeps its 5;
  // a number given as text is still read.
  const auto offer = TryParseRecord<Offer>(R"({"GEMS":9,"price":"0.1","days":{"a":[true]},"other":1})");
  EXPECT_EQ(DumpJson(ToJson(offer.value())), R"({"gems":5,"price":0.1,"days":{"a":[true]}})");
  EXPECT_EQ(TryParseRecord<Offer>(R"({"GEMS":9,"days":null})", Case::Ignore).value().gems, 9);
  // 3000000000 does not fit an int, whose maximum is 2147483647.
  for (const char* bad : {R"({"gems":3000000000})", R"({"gems":"many"})", R"({"days":{"a":1}})", "[]"}) {
    EXPECT_FALSE(TryParseRecord<Offer>(bad)) << bad;
  }
}

TEST(Base64, RefusesBrokenTexts) {
  EXPECT_EQ(FromBase64(ToBase64("tide")), "tide");
  EXPECT_EQ(FromBase64(""), "");
  // Missing padding, padding in the middle, nothing but padding, and a character outside the
  // alphabet.
  for (const char* bad : {"dGlkZQ", "dG=kZQ==", "====", "dGl!ZQ=="}) EXPECT_FALSE(FromBase64(bad)) << bad;
}

TEST(Files, NamesStayUnderTheirRootAndNothingSetAsideIsOverwritten) {
  // Two dots are refused as a path step, but not inside a name such as b..c.
  for (const char* name : {"../x", "a/../../x", "/etc/x", "a\\b"}) EXPECT_FALSE(PathUnder("/root", name)) << name;
  EXPECT_EQ(PathUnder("/root", "a/b..c"), "/root/a/b..c");

  const TempFolder folder;
  const Path file = folder.Root() / "new/save.dat";
  ASSERT_TRUE(WriteFile(file, "first"));
  const Path first = SetAside(file).value();
  ASSERT_TRUE(WriteFile(file, "second"));
  EXPECT_EQ(ReadFile(SetAside(file).value()), "second");
  EXPECT_EQ(ReadFile(first), "first");
}

}  // namespace
}  // namespace tidemates
