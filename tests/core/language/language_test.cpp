/*
 * Checks how text tables are loaded and merged, what a missing key shows and how labels get their
 * texts.
 */
#include "core/language/language.h"

#include <gmock/gmock.h>

#include "support/app_fixture.h"
#include "support/memory_resources.h"

namespace tidemates {
namespace {

using LanguageTest = AppTest;

TEST_F(LanguageTest, ALaterTableAddsToTheEarlierAndAFaultyOneChangesNothing) {
  // Columns are found by their headings, in any order. The second "a" replaces the first, doubled
  // quotes become one, the row without a key is dropped and an empty value is kept.
  test::MountFiles({{"Data/Languages/more.csv", "NOTE,VALUE,KEY\n,first,a\n,\"x, \"\"y\"\"\",a\n,lost,\n,,empty\n"},
                    {"Data/Languages/faulty.csv", "KEY,TEXT\na,b\n"}});
  const Ref<Language> language = App::GetLanguage();
  EXPECT_TRUE(language->LoadCSV("more"));
  EXPECT_FALSE(language->LoadCSV("faulty"));
  EXPECT_FALSE(language->LoadCSV("missing"));
  // The code follows the last request even though that load failed.
  EXPECT_EQ(language->getLanguageCode(), "missing");

  EXPECT_EQ(App::T("a"), "x, \"y\"");
  EXPECT_EQ(App::T("empty"), "");
  EXPECT_EQ(App::T("dayPlural"), "days");
  // Keys are case-sensitive, and an unknown one is shown behind an asterisk.
  EXPECT_EQ(App::T("A"), "*A");
  EXPECT_FALSE(App::HasTextKey(""));
  EXPECT_EQ(Language::getLocalNumber(-1234567), "-1,234,567");
  EXPECT_EQ(Language::getLocalNumber(999), "999");
}

TEST_F(LanguageTest, FallsBackToTheTableCalledEn) {
  App::SaveText("en", {"Data", "Languages"}, R"({"a": "one#two"})");
  const Ref<Language> language = Language::CreateSingleton();
  EXPECT_TRUE(language->LoadJSON("fr"));
  EXPECT_EQ(language->getLanguageCode(), "en");
  // A "#" in a text stands for a line break.
  EXPECT_EQ(language->T("a"), "one\ntwo");
  EXPECT_EQ(language->T("newVersion"), "New Version!");
}

TEST_F(LanguageTest, LabelsShowTheirKeysTexts) {
  // The key is trimmed but the suffix keeps its space. A key of "*" takes the label's own text as
  // the key, and an empty key leaves the label alone.
  Show(R"(<Object>
    <Label name="A"><LOC_Text key=" dayPlural " sufix=" é" uppercase="true"/></Label>
    <Label name="B" text="* daySingular"><LOC_Text key="*"/></Label>
    <Label name="C" text="as written"><LOC_Text key=""/></Label>
  </Object>)");
  EXPECT_THAT(VisibleTexts(), testing::ElementsAre("DAYS É", "day", "as written"));
}

}  // namespace
}  // namespace tidemates
