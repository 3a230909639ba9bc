#include "tools/check/content_check.h"

#include "support/app_fixture.h"
#include "support/books.h"
#include "support/memory_resources.h"

namespace tidemates::check {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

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
      {"planted/b.xml", R"(<Use template="planted/part" icon="no/such/picture"/>)"},
      {"planted/part.xml", R"(<Image sprite="${icon}"><Param name="icon"/></Image>)"},
      {"planted/c.xml", R"(<PlaySound sound="Sfx_Moo"/>)"},
      {"planted/d.xml", R"(<Label><LOC_Text key="ok"/><PlaySound sound="Sfx_Chime"/></Label>)"},
  });
  EXPECT_THAT(CheckTemplates(Resources::List("planted", ResourceKind::Xml)),
              ElementsAre("planted/a.xml: there is no text key 'no_such_key'", HasSubstr("no/such/picture"),
                          "planted/c.xml: there is no sound 'Sfx_Moo'"));
}

}  // namespace
}  // namespace tidemates::check
