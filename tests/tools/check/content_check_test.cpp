/*
 * Plants stories, templates, texts, art and catalogues with known faults, and holds the checks'
 * messages to their file, line and wording. Stories are compiled from strings and checked against
 * a mounted book; templates and book data are mounted by MountFiles, and what a check reads from a
 * folder is written to a TempFolder. ElementsAre fixes the number and order of the messages, so an
 * extra one fails as surely as a missing one. The tests that need mounted resources run on
 * AppTest, while those for art, looks and source names need only folders.
 */
#include "tools/check/content_check.h"

#include <fmt/format.h>

#include "core/popups/popup.h"
#include "support/app_fixture.h"
#include "support/books.h"
#include "support/memory_resources.h"
#include "support/temp_folder.h"

namespace tidemates::check {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;
using testing::StartsWith;

using ContentCheckTest = AppTest;

TEST_F(ContentCheckTest, FindsWhatAStoryNamesAndItsBookLacks) {
  test::MountBook("highward_1");
  // The middle of the message about a variable that nothing sets. The cases below put the line in
  // front of it and the variable's name behind it.
  constexpr std::string_view kUnset = "the game, sets the variable";
  const std::pair<std::string, std::string> kCases[] = {
      {"@scene DAYWEAR attic_day", "2: there is no background 'attic_day'"},
      {"@scene PROMWEAR hall_day", "2: there is no dress 'PROMWEAR'"},
      {"Isla_happy: Wrong book.", "2: there is no cast member 'Isla' in the avatarsInfo"},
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
      // A variable that no line sets, however it is read.
      {"@set $s01001_early = true\n@if $s01001_erly or $s01001_early\n    Amy: Early!",
       fmt::format("3: no line of the book's episodes and modules, nor {} '$s01001_erly'", kUnset)},
      {"It was a {$s01001_nevr}.",
       fmt::format("2: no line of the book's episodes and modules, nor {} '$s01001_nevr'", kUnset)},
      {"You owe me [select \"{$s01001_gfit}\" shell=\"a shell\" other=\"shells\"].",
       fmt::format("2: no line of the book's episodes and modules, nor {} '$s01001_gfit'", kUnset)},
      {"@affinity {$s01001_who}",
       fmt::format("2: no line of the book's episodes and modules, nor {} '$s01001_who'", kUnset)},
      // A variable that is set and never read, and one that the text cannot draw.
      {"@set $s01001_pell = true\n@set $s01001_pel = false\n@if $s01001_pell\n    Amy: Hm.",
       "3: the variable '$s01001_pel' is set and read nowhere in the book, so what it keeps is lost: did you mean "
       "'$s01001_pell'?"},
      {"Amy: <color=nonsense>Red</color>", "2: '<color=nonsense>' is no tag that the text can draw"},
      {"@choice Pick\n- Me: <size=huge>Yes</size>", "3: '<size=huge>' is no tag that the text can draw"},
      {"Amy: <size=0>Gone</size>", "2: '<size=0>' is no tag that the text can draw"},
  };
  for (const auto& [source, fault] : kCases) {
    const std::vector scripts{script::Compile("a.story", "== Start\n" + source)};
    // One matcher in ElementsAre allows no second fault, so the rest of each script has to be
    // sound: what it sets must be read, and the scenes and people it names must exist in the book.
    // StartsWith leaves the end of the message open, and the source is printed because all cases
    // share one file name.
    EXPECT_THAT(CheckStories("highward_1", scripts), ElementsAre(StartsWith("a.story:" + fault))) << source;
  }
}

// An unknown dress lists those that the cast is drawn in.
TEST_F(ContentCheckTest, AnUnknownDressListsTheDresses) {
  test::MountBook("highward_1");
  const std::vector scripts{script::Compile("a.story", "== Start\n@scene PROMWEAR hall_day")};
  // Only the first dress is pinned; the comma after it shows that others follow.
  EXPECT_THAT(CheckStories("highward_1", scripts), ElementsAre(HasSubstr("the book's cast is drawn in DAYWEAR, ")));
}

// An episode's file starts at its own node; its variables are saved ones of its book, and it gives no literal to an
// earlier episode's; the tags of its lines are closed and spelt right.
TEST_F(ContentCheckTest, HoldsAnEpisodeToItsNodeItsVariablesAndItsTags) {
  test::MountBook("highward_1");
  // The file's name turns on the stricter rules: S01_E002 makes this script episode 2, so it must
  // have a node of that name, and $s01001_ variables belong to an episode before it. A script
  // named a.story, as in the tests above, may begin at "Start".
  constexpr char kEpisode[] = "Narrative/Narrative_S01_E002.story";
  // The expected text begins with a colon because the file's name is put in front of it. "$early"
  // has no prefix and "$s04001_boat" has one that does not fit this book, so both count as
  // unsaved. In "<b><i>Both</b></i>" both closing tags are out of step, yet one message is
  // expected, about the first.
  const std::pair<std::string, std::string> kCases[] = {
      {"== S01_E001\nThe wrong start.",
       ":1: the episode starts at the node 'S01_E002', which this file lacks (its first node is 'S01_E001'): "
       "name that one '== S01_E002'"},
      {"== S01_E002\n@set $early = true\n@if $early\n    Hi.",
       ":2: the variable '$early' is not saved, so after a relaunch it reads as unset: name it '$s01<episode>_...' "
       "(as '$s01002_early') or '$global_...'"},
      {"== S01_E002\n@set $s04001_boat = true\n{$s04001_boat}",
       ":2: the variable '$s04001_boat' is not saved, so after a relaunch it reads as unset: name it "
       "'$s01<episode>_...' (as '$s01001_boat') or '$global_...'"},
      {"== S01_E002\n@set $s01001_early = true\n{$s01001_early}",
       ":2: episode 2 sets '$s01001_early', a variable of episode 1, to a "
       "literal"},
      {"== S01_E002\nAmy: <colr=#f00>Red</color>", ":2: '<colr=#f00>' is no tag, and shows as it stands"},
      {"== S01_E002\nAmy: <b>All of it.", ":2: '<b>' is never closed, so it runs to the end: add '</b>'"},
      {"== S01_E002\nAmy: Not </b>bold.", ":2: '</b>' closes no tag"},
      {"== S01_E002\nAmy: <b><i>Both</b></i>.", ":2: '</b>' closes '<i>', which was opened after '<b>'"},
  };
  for (const auto& [source, fault] : kCases) {
    const std::vector scripts{script::Compile(kEpisode, source)};
    EXPECT_THAT(CheckStories("highward_1", scripts), ElementsAre(StartsWith(kEpisode + fault))) << source;
  }
  // What may stand: a sum, a default or a module's literal for an earlier episode, a variant's own node, and text.
  const std::vector scripts{
      script::Compile(kEpisode,
                      "== S01_E002\n@set $s01001_n += 1\n@default $s01001_met = false\n@set $global_visits = 2\n"
                      "@set $s01002_met = $s01001_met\nAmy: I <3 <b>this</b> <i>town</i>, <color=red>a</color> <br> "
                      "b < c.$$He <b>waves</b>.\n{$global_visits} {$s01002_met}"),
      script::Compile("Narrative/Narrative_S01_E003b.story", "== S01_E003\n@if $s01001_n\n    Hi."),
      script::Compile("Narrative/Modules/Meet.story", "== Meet\n@set $s01001_met = true")};
  // The three scripts have to be checked together: $s01001_n is set in episode 2 and read only in
  // the file of episode 3, so alone it would be reported as never read. The letter in E003b is no
  // part of the node's name. "$global_visits" may take a literal since it belongs to no episode,
  // "<3" and "< c" do not open a tag, and "<br>" needs no closing one.
  EXPECT_THAT(CheckStories("highward_1", scripts), IsEmpty());
}

// What sets a variable: a line of any script of the book, a default, the player's answer, or the game.
TEST_F(ContentCheckTest, AVariableReadsWhatALineOfTheBookOrTheGameSets) {
  test::MountBook("highward_1");
  // Each variable here has another source. $s01001_met is set only by the second script, and in
  // capitals, so names must match in any case. $s01001_n gets its value from a sum, $s01002_argued
  // from @default and $s01001_pet from @objectName, while $playername and $BOOK are set by no line
  // at all.
  const std::vector scripts{
      script::Compile("a.story",
                      "== Start\n@set $s01001_n += 1\n@if $s01001_n > 1 and $s01001_met\n    Hm.\n"
                      "@default $s01002_argued = false\n@if $s01002_argued\n    Hm.\n"
                      "@objectName $s01001_pet\nYour {$s01001_pet}, {$playername}, in book {$BOOK}."),
      script::Compile("Modules/b.story", "== Meet\n@set $S01001_MET = true")};
  EXPECT_THAT(CheckStories("highward_1", scripts), IsEmpty());
}

// A cast member whose drawings or template are missing is said once, with what was looked for.
TEST_F(ContentCheckTest, NamesWhatACastMemberLacksOnce) {
  test::MountBook("highward_1");
  test::MountFiles({{"Books/BooksData/fixture_97/fixture_97.json",
                     "{\"tag\": \"fixture_97\",\n \"avatarsInfo\": [{\"name\": \"amy\"}]}"}});
  const std::vector scripts{script::Compile("a.story", "== Start\nAmy: Hi.\nAmy_happy: Again.")};
  EXPECT_THAT(CheckStories("fixture_97", scripts),
              ElementsAre(StartsWith("fixture_97.json:2: the cast member 'amy' is not drawn: there is no "
                                     "'Books/BooksData/fixture_97/SnapshotsHD/amy_PIC'"),
                          "a.story:2: the cast member 'Amy' has no template: write "
                          "'content/books/fixture_97/Avatars/Avatar_amy.xml' (docs/extending.md shows one)"));
  // One whom the looks' check has named already is not named again.
  EXPECT_THAT(CheckStories("fixture_97", scripts, {}, {"amy"}), ElementsAre(StartsWith("a.story:2: ")));
}

TEST_F(ContentCheckTest, FindsTemplatesThatDoNotLoadOrNameWhatIsMissing) {
  test::MountFiles({
      {"planted/a.xml",
       "<Object>\n  <Label name=\"Hidden\" active=\"false\"><LOC_Text key=\"no_such_key\"/></Label>\n</Object>"},
      {"planted/b.xml", "<Object>\n  <Use template=\"planted/part\" icon=\"no/such/picture\"/>\n</Object>"},
      {"planted/part.xml", R"(<Image sprite="${icon}"><Param name="icon"/></Image>)"},
      {"planted/c.xml", "<Object>\n  <PlaySound sound=\"Sfx_Moo\"/>\n</Object>"},
      {"planted/d.xml", R"(<Label><LOC_Text key="ok"/><PlaySound sound="Sfx_Chime"/></Label>)"},
      // A button that the popup's handler does not answer, directly or through a part; "close" it does.
      {"planted/e.xml",
       "<Object>\n  <PopupExitGame/>\n  <Object name=\"Gift\">\n    <Button/>\n"
       "    <PopupButton ButtonId=\"gift\"/>\n  </Object>\n"
       "  <Use template=\"planted/button\" id=\"Resume\"/>\n  <Use template=\"planted/button\" "
       "id=\"prize\"/>\n</Object>"},
      {"planted/button.xml",
       "<Object>\n  <Param name=\"id\"/>\n  <Button/>\n  <PopupButton ButtonId=\"${id}\"/>\n</Object>"},
  });
  EXPECT_THAT(CheckTemplates(Resources::List("planted", ResourceKind::Xml)),
              ElementsAre("planted/a.xml:2: there is no text key 'no_such_key' in content/texts",
                          AllOf(StartsWith("planted/b.xml:2: does not load: planted/part.xml:1:"),
                                HasSubstr("there is no resource \"no/such/picture\"")),
                          "planted/c.xml:2: there is no sound 'Sfx_Moo'",
                          "planted/e.xml:5: no handler answers the button 'gift': PopupExitGame answers 'close', "
                          "'resume', 'exit'",
                          "planted/e.xml:8: no handler answers the button 'prize': PopupExitGame answers 'close', "
                          "'resume', 'exit'"));
}

// The looks' check names a cast member that is not drawn; their card, which lacks their picture, is not named again.
TEST_F(ContentCheckTest, ACardOfAnUndrawnCastMemberIsNotNamedAgain) {
  test::MountFiles({{"planted/KAI.xml", "<Image sprite=\"Books/BooksData/fixture_97/SnapshotsHD/kai_PIC\"/>"}});
  const auto files = Resources::List("planted", ResourceKind::Xml);
  EXPECT_THAT(CheckTemplates(files, {{"fixture_97", {"kai"}}}), IsEmpty());
  // Both halves have to fit before the fault is dropped: the missing picture is that of kai in
  // fixture_97, so neither amy in the same book nor kai in another one silences it. The call above
  // names exactly that pair.
  EXPECT_THAT(CheckTemplates(files, {{"fixture_97", {"amy"}}, {"reef_5", {"kai"}}}),
              ElementsAre(StartsWith("planted/KAI.xml: does not load: ")));
}

// A popup that does not answer "close": the ✕ is in the frame, so the fault names the template's first line.
class PopupWithoutClose : public Popup {
 public:
  static void Describe(Schema<PopupWithoutClose>& schema) { schema.Base<Popup>(); }
  // The check compares the buttons of a template with this list, and quotes it in the fault as
  // what the popup answers.
  std::vector<std::string_view> ButtonIds() const override { return {"claim"}; }
};
// Registered so that the template planted below can use the class as an element.
REGISTER_COMPONENT(PopupWithoutClose);

TEST_F(ContentCheckTest, SaysThatTheCloseButtonComesFromTheFrame) {
  test::MountFiles({{"planted/prize.xml",
                     "<!-- A prize. -->\n<Use template=\"ui/Dialog\" key=\"ok\">\n"
                     "  <PopupWithoutClose/>\n</Use>"},
                    {"Data/Languages/test.csv", "KEY,VALUE\nok,OK\n"}});
  EXPECT_THAT(CheckTemplates(Resources::List("planted", ResourceKind::Xml)),
              ElementsAre("planted/prize.xml:2: the ✕ of ui/Dialog sends the button 'close', which PopupWithoutClose "
                          "does not answer: add \"close\" to its ButtonIds (it answers 'claim')"));
}

// A text that a template shows as it stands keeps no blank for code to fill, and its tags are sound.
TEST_F(ContentCheckTest, NamesATextThatWouldShowRawMarkup) {
  test::MountFiles({{"planted/a.xml", "<Object>\n  <Label><LOC_Text key=\"day_x\"/></Label>\n</Object>"},
                    {"Data/Languages/test.csv", "KEY,VALUE\nday_x,Day {0}\n"}});
  // This text is an attribute and has no key, so the fault names the label, "Free". The XML parser
  // turns "&lt;b>" into "<b>" before the tags are looked at.
  test::MountFiles({{"planted/b.xml", "<Object>\n  <Label name=\"Free\" text=\"&lt;b>Free\"/>\n</Object>"}});
  EXPECT_THAT(CheckTemplates(Resources::List("planted", ResourceKind::Xml)),
              ElementsAre("planted/a.xml:2: the text 'day_x' shows '{0}' as it stands, since nothing fills it here: "
                          "take it out of the text, or set the label's text from code",
                          "planted/b.xml:2: the text of 'Free': '<b>' is never closed, so it runs to the end: add "
                          "'</b>'"));
  const TempFolder texts;
  ASSERT_TRUE(WriteFile(texts.Root() / "a.csv", "KEY,VALUE\nfine,<b>Yes</b> {0}\nbold,<b>Yes\nred,<colr=red>No\n"));
  const std::string at = (texts.Root() / "a.csv").string();
  EXPECT_THAT(CheckTextMarkup(texts.Root()),
              ElementsAre(at + ":3: the text 'bold': '<b>' is never closed, so it runs to the end: add '</b>'",
                          StartsWith(at + ":4: the text 'red': '<colr=red>' is no tag")));
}

// A key that code looks up stands in a literal; one that code builds cannot be checked.
TEST_F(ContentCheckTest, NamesTheLineOfAKeyThatCodeLooksUpAndTheTextsLack) {
  const TempFolder sources;
  ASSERT_TRUE(WriteFile(sources.Root() / "prize.cpp", R"(void Show() {
  amount_->SetText(App::T("prize_amount"));
  PopupInfo::Show("ok", ready ? "prize_ready" : "ok", App::T("no_such_body"));
  title_->SetText(App::T(fmt::format("prize_{}", kind)) + App::T("prize_" + kind) + MyApp::T("elsewhere"));
})"));
  test::MountFiles({{"Data/Languages/test.csv", "KEY,VALUE\nok,OK\n"}});
  const std::string at = (sources.Root() / "prize.cpp").string();
  EXPECT_THAT(
      CheckCodeTexts(sources.Root()),
      ElementsAre(at + ":2: there is no text key 'prize_amount' in content/texts, which App::T() looks up",
                  at + ":3: there is no text key 'no_such_body' in content/texts, which App::T() looks up",
                  at + ":3: there is no text key 'prize_ready' in content/texts, which PopupInfo::Show() looks up"));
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
  // Both includes resolve: a part may lie in a folder below, and "#sky" is cut off before the file
  // is looked for.
  write("books/a/Art/whole.svg",
        kHead + "\n<xi:include href=\"_kit.svg\"/><xi:include href=\"_sub/_day.svg#sky\"/></svg>");
  write("books/a/Art/lacking.svg",
        kHead + "\n<xi:include href=\"_kit.svg\"/>\n<xi:include href=\"_night.svg\"/></svg>");
  // The first path climbs out and comes back into the same folder, so it is accepted. The second
  // ends outside, and is reported even though its name matches a part that exists inside. An
  // include without a href, as in the next file, is reported with an empty name.
  write("books/a/Art/above.svg",
        kHead + "<xi:include href=\"../Art/_kit.svg\"/><xi:include href=\"../_kit.svg\"/></svg>");
  write("books/a/Art/empty.svg", kHead + "<xi:include/></svg>");
  // A cover is drawn at the size of its tile; one that the screens do not draw may have any.
  const auto cover = [](int width, int height) {
    return fmt::format("<!-- Sea -->\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\"/>", width,
                       height);
  };
  write("books/a/Art/cover_tile1.svg", cover(1024, 500));
  write("books/a/Art/cover_tile3.svg", cover(1024, 1024));
  write("books/a/Art/cover_vol_01.svg", cover(640, 640));
  write("books/a/Art/cover_ep_1_2.svg", cover(1024, 1024));
  write("books/a/Art/cover_poster.svg", cover(300, 200));
  write("books/a/Art/cover_ep_02.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 640 640"/>)");
  const std::string art = (content.Root() / "books/a/Art/").string();
  EXPECT_THAT(
      CheckArt(content.Root()),
      ElementsAre(art + "above.svg:1: there is no part '../_kit.svg' in its folder or below",
                  art + "cover_ep_02.svg:1: the cover is ? × ?, and the home draws 'ep_02' at 640 × 640",
                  art + "cover_tile1.svg:2: the cover is 1024 × 500, and the home draws 'tile1' at 1024 × 512",
                  art + "cover_vol_01.svg:2: the cover is 640 × 640, and the home draws 'vol_01' at 1024 × 1024",
                  art + "empty.svg:1: there is no part '' in its folder or below",
                  art + "lacking.svg:3: there is no part '_night.svg'"));
}

TEST_F(ContentCheckTest, NamesTheCatalogueLineOfABookThatLacksWhatIsDrawn) {
  test::MountBook("highward_1");
  // The two books have information but neither avatar nor covers, while fixture_99 in the
  // catalogue below has no information either.
  test::MountFiles({{"Books/BooksData/fixture_97/fixture_97.json", R"({"tag": "fixture_97"})"},
                    {"Books/BooksData/fixture_98/fixture_98.json", R"({"tag": "fixture_98"})"}});
  const TempFolder folder;
  const Path catalogue = folder.Root() / "library.json";
  ASSERT_TRUE(WriteFile(catalogue, R"({"groups": {
  "featured": {"tileSize": 1, "books": {
    "highward_1": {"order": 1, "name": "Highward"},
    "fixture_97": {"order": 2, "name": "Fixture"},
    "fixture_98": {"order": -1, "name": "Fixture"}}},
  "more": {"tileSize": 2, "books": {
    "fixture_99": {"order": 1, "name": "Fixture"}}}}})"));
  const std::string at = catalogue.string();
  EXPECT_THAT(
      CheckCatalogue(catalogue),
      ElementsAre(
          at + ":4: the book 'fixture_97' has no player avatar 'Books/BooksData/fixture_97/Avatars/Avatar_Player'",
          at + ":4: the book 'fixture_97' has no cover 'Books/Covers/fixture_97/tile0'",
          at + ":4: the book 'fixture_97' has no cover 'Books/Covers/fixture_97/tile1'",
          at + ":4: the book 'fixture_97' has no cover 'Books/Covers/fixture_97/tile3'",
          at + ":4: the book 'fixture_97' has no cover 'Books/Covers/fixture_97/tile4'",
          at + ":7: the book 'fixture_99' has no information 'Books/BooksData/fixture_99/fixture_99'"));
  // A comma too few.
  ASSERT_TRUE(WriteFile(catalogue, "{\"groups\": {\n  \"featured\": {\"tileSize\": 1 \"books\": {}}}}"));
  // The parser supplies the end of this message, so only its start and the words "parse error" are
  // held to.
  EXPECT_THAT(CheckCatalogue(catalogue),
              ElementsAre(AllOf(StartsWith(at + ":2: is not JSON: "), HasSubstr("parse error"))));
}

// A catalogue that releases an episode without its story, or gives two books one number; a key twice in an object.
TEST_F(ContentCheckTest, NamesAReleasedEpisodeWithoutItsStoryAndKeysGivenTwice) {
  test::MountBook("highward_1");
  const TempFolder folder;
  const Path catalogue = folder.Root() / "library.json";
  // The number of a book is the one its name ends in, so highward_1 and reef_1 clash. The mounted
  // highward_1 has stories for its first three episodes, and releasing 4 leaves just the last one
  // without. An order of -1 does not excuse reef_1 from having information.
  const std::string text = R"({"groups": {
  "featured": {"tileSize": 1, "books": {
    "highward_1": {"order": 1, "episodes": 4, "episodesTotal": 24, "name": "Highward"},
    "reef_1": {"order": -1, "name": "Reef"}}},
  "weekly": {"tileSize": 1, "books": {
    "highward_1": {"order": 1},
    "highward_1": {"order": 2}}}}})";
  ASSERT_TRUE(WriteFile(catalogue, text));
  const std::string at = catalogue.string();
  EXPECT_THAT(CheckCatalogue(catalogue),
              ElementsAre(StartsWith(at + ":4: the books 'highward_1' and 'reef_1' both have the number 1"),
                          at + ":3: the book 'highward_1' releases 4 episodes (\"episodes\"), but episode 4 has no "
                               "story: write 'content/books/highward_1/Narrative/Narrative_S01_E004.story', or "
                               "release fewer",
                          StartsWith(at + ":4: the book 'reef_1' has no information")));
  // The record that the book's page reads, the first, gives its title and no more episodes out than in all.
  ASSERT_TRUE(WriteFile(catalogue, R"({"groups": {
  "featured": {"tileSize": 1, "books": {
    "highward_1": {"order": 1, "episodes": 3, "episodesTotal": 2}}},
  "weekly": {"tileSize": 1, "books": {
    "highward_1": {"order": 1, "name": "Highward"}}}}})"));
  // The name in the weekly group does not make up for the one missing in the first record. All
  // three released episodes have stories, so only the total of 2 is at odds with them.
  EXPECT_THAT(CheckCatalogue(catalogue),
              ElementsAre(at + ":3: the book 'highward_1' has no \"name\", so its page shows no title: give it one",
                          at + ":3: the book 'highward_1' releases 3 episodes (\"episodes\") of 2 in all "
                               "(\"episodesTotal\"), and its page would read \"3 of 2\": make \"episodesTotal\" the "
                               "number that the book will have"));
  // highward_1 stands in the featured group too, but that is another object; only the second one
  // within "weekly" is reported, at its own line.
  EXPECT_THAT(DuplicateJsonKeys("library.json", text),
              ElementsAre("library.json:7: the key \"highward_1\" stands twice in one object, and only its last "
                          "value is read: remove or rename one"));
  // "b" occurs here in two sibling objects, as a key holding an object with the same key, and as a
  // text with escaped quotes. None of these repeats a key within one object.
  EXPECT_THAT(DuplicateJsonKeys("a.json", R"({"a": [{"b": 1}, {"b": "\"b\""}], "c": {"a": 1}, "b": {"b": 2}})"),
              IsEmpty());
}

// From the sources, since the drawings of an earlier build may still lie in the build folder.
TEST(LooksCheckTest, NamesABookOrCastMemberThatTheLooksDoNotDraw) {
  const TempFolder content;
  const auto write = [&](const std::string& file, const std::string& text) {
    std::filesystem::create_directories((content.Root() / file).parent_path());
    ASSERT_TRUE(WriteFile(content.Root() / file, text));
  };
  write("avatars/looks.svg", "<svg>\n<g id=\"books\">\n  <Book key=\"reef_5\" cast=\"amy jun\"/>\n</g></svg>");
  write("books/reef_5/reef_5.json", "{\"avatarsInfo\": [{\"name\": \"amy\"},\n {\"name\": \"isla\"}]}");
  write("books/cove_6/cove_6.json", "{}");
  const std::string looks = (content.Root() / "avatars/looks.svg").string();
  std::map<std::string, std::set<std::string>> named;
  EXPECT_THAT(CheckLooks(content.Root(), &named),
              testing::UnorderedElementsAre(
                  (content.Root() / "books/cove_6/cove_6.json").string() +
                      ":1: nobody of the book 'cove_6' is drawn: add <Book key=\"cove_6\" technique=\"layered\" "
                      "cast=\"...\"/> to the group \"books\" of " +
                      looks + ":2, and build again",
                  (content.Root() / "books/reef_5/reef_5.json").string() +
                      ":2: the cast member 'isla' is not drawn: add 'isla' to the cast of <Book key=\"reef_5\"> in " +
                      looks + ":3, with a <Preset> of the person if it is new"));
  // With a cast member in its information, cove_6 is still one fault, but its people now have to
  // appear in the map.
  write("books/cove_6/cove_6.json", "{\"avatarsInfo\": [{\"name\": \"Wren\"}]}");
  // Emptied so that what the first call put in cannot satisfy the check of the map below.
  named.clear();
  EXPECT_THAT(CheckLooks(content.Root(), &named), testing::SizeIs(2)) << "the book is named once, not its cast";
  // The map goes from a book to its undrawn people, in lower case: "Wren" becomes "wren".
  // CheckTemplates takes names in this shape to keep from reporting the same person again.
  EXPECT_THAT(named, ElementsAre(Pair("cove_6", ElementsAre("wren")), Pair("reef_5", ElementsAre("isla"))));
}

// A template's fault names the file under content/ that the build staged it from; one that was made, not copied, keeps
// the name the game finds it by.
TEST(NameSourcesTest, NamesTheContentFileThatAResourceWasStagedFrom) {
  const TempFolder folder;
  const Path content = folder.Root() / "content", bundles = folder.Root() / "bundles";
  // The files cover three ways to a source: a built-in one without a copy in the bundles, a book's
  // file beside its staged copy, and one from the server's own bundles. Popups/Made.xml has no
  // source, so its name has to stay as it is.
  for (const Path& file :
       {content / "builtin/Popups/PopupHUB.xml", content / "books/reef_5/Avatars/Avatar_amy.xml",
        bundles / "books/reef_5/Books/BooksData/reef_5/Avatars/Avatar_amy.xml",
        content / "server/bundles/game/library/Popups/Offer.xml", bundles / "game/library/Popups/Offer.xml"}) {
    ASSERT_TRUE(WriteFile(file, "<Object/>"));
  }
  const std::string builtin = (content / "builtin/Popups/PopupHUB.xml").string();
  // The second message names two resources, its own and the one quoted after "does not load:", and
  // both are replaced. In the last, the quoted template name has no ".xml" and stays. The order of
  // the messages and the line numbers in them do not change.
  EXPECT_THAT(
      NameSources({"Popups/PopupHUB.xml:15: no handler answers the button 'gift'",
                   "Books/BooksData/reef_5/Avatars/Avatar_amy.xml: does not load: Popups/PopupHUB.xml:3: bad",
                   "Popups/Offer.xml:2: there is no sound 'Sfx_Moo'", "Popups/Made.xml:2: there is no sound",
                   "a.story:2: no template 'Books/BooksData/reef_5/Avatars/Avatar_amy.xml'"},
                  content, bundles),
      ElementsAre(
          builtin + ":15: no handler answers the button 'gift'",
          (content / "books/reef_5/Avatars/Avatar_amy.xml").string() + ": does not load: " + builtin + ":3: bad",
          (content / "server/bundles/game/library/Popups/Offer.xml").string() + ":2: there is no sound 'Sfx_Moo'",
          "Popups/Made.xml:2: there is no sound",
          "a.story:2: no template 'Books/BooksData/reef_5/Avatars/Avatar_amy.xml'"));
}

}  // namespace
}  // namespace tidemates::check
