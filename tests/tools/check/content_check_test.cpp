#include "tools/check/content_check.h"

#include "support/app_fixture.h"
#include "support/books.h"
#include "support/memory_resources.h"
#include "support/temp_folder.h"

namespace tidemates::check {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

using ContentCheckTest = AppTest;

TEST_F(ContentCheckTest, FindsWhatAStoryNamesAndItsBookLacks) {
  test::MountBook("highward_1");
  const std::pair<std::string, std::string> kCases[] = {
      {"@scene DAYWEAR attic_day", "2: there is no background 'attic_day'"},
      {"@scene PROMWEAR hall_day", "2: there is no dress 'PROMWEAR'"},
      {"Isla_happy: Wrong book.", "2: there is no cast member 'Isla'"},
      {"Amy_thinking_smug: Hm.", "2: there is no expression 'smug'"},
      {"@actor amy smug left", "2: there is no expression 'smug'"},
      {"@choice Pick\n- Me_smug: Yes. @pay E", "3: there is no expression 'smug'"},
      {"@set $s01_ally = \"amy\"\n@set $s01_ally = \"amie\"\n{$s01_ally}_sad: Oh.",
       "4: there is no cast member 'amie'"},
      {"@openVilla day\n@choice Where\n- Garden:amy,bob", "4: there is no cast member 'bob'"},
      {"@tryOutfit_start PARTYWEAR 9", "2: there is no outfit 'partywear.9'"},
      {"@groupSceneOverlay flash crown all", "2: there is no overlay 'crown'"},
      {"@playSound Sfx_Moo", "2: there is no sound 'Sfx_Moo'"},
      {"@itemShop Lanterns", "2: there is no shop 'Lanterns'"},
      {"@cutscene Regatta", "2: there is no cut-scene 'Regatta'"},
  };
  for (const auto& [source, fault] : kCases) {
    const std::vector scripts{script::Compile("a.story", "== Start\n" + source)};
    EXPECT_THAT(CheckStories("highward_1", scripts), ElementsAre("a.story:" + fault));
  }
}

TEST_F(ContentCheckTest, FindsTemplatesThatDoNotLoadOrNameWhatIsMissing) {
  test::MountFiles({
      {"planted/a.xml",
       R"(<Object><Label name="Hidden" active="false"><LOC_Text key="no_such_key"/></Label></Object>)"},
      {"planted/b.xml", "<Object>\n  <Use template=\"planted/part\" icon=\"no/such/picture\"/>\n</Object>"},
      {"planted/part.xml", R"(<Image sprite="${icon}"><Param name="icon"/></Image>)"},
      {"planted/c.xml", R"(<PlaySound sound="Sfx_Moo"/>)"},
      {"planted/d.xml", R"(<Label><LOC_Text key="ok"/><PlaySound sound="Sfx_Chime"/></Label>)"},
  });
  EXPECT_THAT(CheckTemplates(Resources::List("planted", ResourceKind::Xml)),
              ElementsAre("planted/a.xml: there is no text key 'no_such_key'",
                          AllOf(StartsWith("planted/b.xml:2: does not load: planted/part.xml:1:"),
                                HasSubstr("there is no resource \"no/such/picture\"")),
                          "planted/c.xml: there is no sound 'Sfx_Moo'"));
}

// The converter leaves out an include that it cannot read, so the picture would come out nearly blank.
TEST(ArtCheckTest, NamesThePictureAndLineOfAPartThatIsMissing) {
  const TempFolder content;
  const auto write = [&](const std::string& file, const std::string& text) {
    std::filesystem::create_directories((content.Root() / file).parent_path());
    ASSERT_TRUE(WriteFile(content.Root() / file, text));
  };
  const std::string kHead = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xi="http://www.w3.org/2001/XInclude">)";
  write("books/a/Art/_kit.svg", R"(<g xmlns="http://www.w3.org/2000/svg"/>)");
  write("books/a/Art/_sub/_day.svg", R"(<g xmlns="http://www.w3.org/2000/svg"/>)");
  write("books/a/Art/whole.svg",
        kHead + "\n<xi:include href=\"_kit.svg\"/><xi:include href=\"_sub/_day.svg#sky\"/></svg>");
  write("books/a/Art/lacking.svg",
        kHead + "\n<xi:include href=\"_kit.svg\"/>\n<xi:include href=\"_night.svg\"/></svg>");
  write("books/a/Art/above.svg",
        kHead + "<xi:include href=\"../Art/_kit.svg\"/><xi:include href=\"../_kit.svg\"/></svg>");
  write("books/a/Art/empty.svg", kHead + "<xi:include/></svg>");
  const std::string art = (content.Root() / "books/a/Art/").string();
  EXPECT_THAT(CheckArt(content.Root()),
              ElementsAre(art + "above.svg:1: there is no part '../_kit.svg' in its folder or below",
                          art + "empty.svg:1: there is no part '' in its folder or below",
                          art + "lacking.svg:3: there is no part '_night.svg'"));
}

TEST_F(ContentCheckTest, NamesTheCatalogueLineOfABookThatLacksWhatIsDrawn) {
  test::MountBook("highward_1");
  test::MountFiles({{"Books/BooksData/cove_7/cove_7.json", R"({"tag": "cove_7"})"},
                    {"Books/BooksData/trials_8/trials_8.json", R"({"tag": "trials_8"})"}});
  const TempFolder folder;
  const Path catalogue = folder.Root() / "library.json";
  ASSERT_TRUE(WriteFile(catalogue, R"({"groups": {
  "featured": {"tileSize": 1, "books": {
    "highward_1": {"order": 1},
    "cove_7": {"order": 2},
    "trials_8": {"order": -1}}},
  "more": {"tileSize": 2, "books": {
    "ghost_9": {"order": 1}}}}})"));
  const std::string at = catalogue.string();
  EXPECT_THAT(
      CheckCatalogue(catalogue),
      ElementsAre(at + ":4: the book 'cove_7' has no player avatar 'Books/BooksData/cove_7/Avatars/Avatar_Player'",
                  at + ":4: the book 'cove_7' has no cover 'Books/Covers/cove_7/tile0'",
                  at + ":4: the book 'cove_7' has no cover 'Books/Covers/cove_7/tile1'",
                  at + ":4: the book 'cove_7' has no cover 'Books/Covers/cove_7/tile3'",
                  at + ":4: the book 'cove_7' has no cover 'Books/Covers/cove_7/tile4'",
                  at + ":7: the book 'ghost_9' has no information 'Books/BooksData/ghost_9/ghost_9'"));
}

}  // namespace
}  // namespace tidemates::check
