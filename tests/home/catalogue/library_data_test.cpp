/*
 * Checks how a catalogue in JSON turns into groups, books, volumes and episodes, and how a book's
 * mounted files decide whether it needs a download and what its information says. The fixture
 * loads a small catalogue into the library that App hands out, so its tests start from the same
 * books and then change mounted files or saved progress. The last two tests do without it: one
 * walks the catalogue from test::LoadCatalogue, the other packs character cards with no app at
 * all.
 */
#include "home/catalogue/library_data.h"

#include <gmock/gmock.h>

#include "home/catalogue/book_character_card.h"
#include "home/catalogue/book_info.h"
#include "online/downloads/resources_ex.h"
#include "support/app_fixture.h"
#include "support/books.h"
#include "support/memory_resources.h"

namespace tidemates {
namespace {

using testing::ElementsAre;

// The tests lean on its irregularities: "cove_4" stands in both groups, the groups are written
// against their "order", "Late" has no name, "plain" has no number, and episode "b" has no
// summary.
constexpr char kCatalogue[] = R"({
  "info": {"version": "1"},
  "groups": {
    "Late": {"order": 2, "books": {
      "cove_4": {"order": 5, "name": "First", "episodesTotal": 5, "finished": "The end", "assets": ["art"], "volumes": [
        {"name": "One", "resume": "r1", "episodes": [["a", "A"], ["b"], ["c", "C"]]},
        {"name": "Two", "resume": "r2", "episodes": [["d", "D"], ["e", "E"]]}]},
      "Loud_7_b": {"order": 1}}},
    "early": {"order": 1, "name": {"en": "Early"}, "books": {"cove_4": {"name": "Second"}, "hill_4": {}, "plain": {}}}}})";

class LibraryDataTest : public AppTest {
 protected:
  LibraryDataTest() { library->Load(kCatalogue); }

  const Ref<LibraryData> library = App::Library();
};

TEST_F(LibraryDataTest, LooksUpInFileOrderAndListsByOrder) {
  EXPECT_THAT(library->GetAllBookKeys(), ElementsAre("cove_4", "loud_7_b", "cove_4", "hill_4", "plain"));
  // A key or ID that occurs twice resolves to the entry that comes first in the file, here "First"
  // in "Late", although "early" sorts ahead of it.
  EXPECT_EQ(library->GetBook("COVE_4")->name, "First");
  EXPECT_EQ(library->GetBookByID(4)->name, "First");
  EXPECT_EQ(library->GetBook("Loud_7_b"), nullptr);
  EXPECT_EQ(library->GetBook("plain")->GetID(), -1);

  const auto groups = library->GetSortedBooksGroups();
  EXPECT_EQ(groups.at(0)->GetName(), "Early");
  // A group without a name falls back to its lower-case key behind a question mark.
  EXPECT_EQ(groups.at(1)->GetName(), "?late");
  // Order 1 puts loud_7_b ahead of cove_4 with order 5. The ID is the number inside the key, even
  // when more text follows it.
  EXPECT_EQ(groups.at(1)->GetSortedBooks().at(0)->GetID(), 7);
}

TEST_F(LibraryDataTest, NumbersEpisodesAcrossVolumes) {
  const LibraryData::Book& book = *library->GetBook("cove_4");
  // Episode numbers start at 1 and run on through the volumes: 3 + 2 gives 1 to 5, so 0 and 6 have
  // no entry. Episode 4 opens volume 2, where its own index counts from 0.
  EXPECT_EQ(book.GetEpisodeInfo(0), nullptr);
  EXPECT_EQ(book.GetEpisodeInfo(6), nullptr);
  EXPECT_EQ(book.GetEpisodeInfo(4)->volumeEpisodeID, 0);
  EXPECT_EQ(book.GetEpisodeInfo(4)->volume->ID, 2);
  EXPECT_EQ(book.GetEpisodeInfo(4)->volume->firstEpisodeID, 4);
  EXPECT_THAT(book.LookupEpisodeBlurb(2), ElementsAre("b", ""));

  // Progress names the episode to play next. With five in all, 5 still has a summary, while 6 lies
  // past the end and gives the book's "finished" text.
  App::Game()->PlayingEpisodeSet("cove_4", 5);
  EXPECT_EQ(library->GetEpisodeResume("cove_4"), "<color=#ffffff><b>e</b></color>\nE");
  EXPECT_EQ(library->GetVolumeResume("cove_4"), "<color=#3C91DC><b>Two</b></color>\nr2");
  App::Game()->PlayingEpisodeSet("cove_4", 6);
  EXPECT_EQ(library->GetEpisodeResume("cove_4"), "The end");
}

TEST_F(LibraryDataTest, AFaultyCatalogueIsNotInitialised) {
  // Init reads the mounted library file, so the text that the constructor loaded does not help it.
  EXPECT_FALSE(library->Init());
  EXPECT_TRUE(Logged("Missing library `books/library`"));
  for (const char* text :
       {"{", R"({"groups": {}})", R"({"info": {}})", R"({"info": {}, "groups": {"a": {"books": 1}}})"}) {
    // Starts from an unloaded library, so file information found afterwards could come only from
    // the faulty text.
    library->Unload();
    test::MountFiles({{"books/library.json", text}});
    EXPECT_FALSE(library->Init()) << text;
    EXPECT_EQ(library->GetFileInfo(), nullptr) << text;
  }
}

TEST_F(LibraryDataTest, ABookNeedsADownloadUntilItsFileAndTagsAreThere) {
  const LibraryData::Book& book = *library->GetBook("cove_4");
  EXPECT_FALSE(library->GetBook("plain")->CheckRequireDownload());
  // The check runs before each file is mounted, so the third pass sees an empty tag file and still
  // asks for a download. The tag counts once it has content.
  const std::pair<const char*, const char*> arrivals[] = {
      {"cove_4.json", "{}"}, {"downloadTags/art.txt", ""}, {"downloadTags/art.txt", "1"}};
  for (const auto& [file, content] : arrivals) {
    EXPECT_TRUE(book.CheckRequireDownload()) << file;
    test::MountFiles({{std::string("Books/BooksData/cove_4/") + file, content}});
  }
  EXPECT_FALSE(book.CheckRequireDownload());
}

TEST_F(LibraryDataTest, CachesOnlyBookInformationThatWasRead) {
  const auto publish = [](const char* text) { test::MountFiles({{"Books/BooksData/cove_4/cove_4.json", text}}); };
  EXPECT_EQ(library->GetBookInfo("cove_4"), nullptr);
  publish(R"({"tag": "old"})");
  EXPECT_EQ(library->GetBookInfo("COVE_4")->tag, "old");
  publish("[");
  // A read past the cache that fails returns null but leaves the cached "old" in place, which is
  // why the next cached call does not see "new" until the cache is reset.
  EXPECT_EQ(library->GetBookInfo("cove_4", /*use_cache=*/false), nullptr);
  publish(R"({"tag": "new"})");
  EXPECT_EQ(library->GetBookInfo("cove_4")->tag, "old");
  library->ResetBooksCache();
  EXPECT_EQ(library->GetBookInfo("cove_4")->tag, "new");
}

TEST_F(LibraryDataTest, CoversFallBackToTiles) {
  EXPECT_EQ(LibraryData::GetVolumeCover("highward_1", 0).Name(), "vol_01");
  EXPECT_EQ(LibraryData::GetVolumeCover("highward_1", 8).Name(), "tile3");
  EXPECT_EQ(LibraryData::GetEpisodeCover("highward_1", -1).Name(), "ep_00");
  EXPECT_EQ(LibraryData::GetEpisodeCover("highward_1", 49).Name(), "tile4");
}

TEST_F(AppTest, EveryBookOfTheCatalogueIsWholeOnceItsBundleIsThere) {
  test::LoadCatalogue();
  for (const std::string& key : App::Library()->GetAllBookKeys()) {
    const LibraryData::Book* book = App::Library()->GetBook(key);
    SCOPED_TRACE(book->key);
    test::MountBook(book->key);
    EXPECT_FALSE(book->CheckRequireDownload());
    EXPECT_NE(App::Library()->GetBookInfo(book->key), nullptr);
    EXPECT_EQ(App::Library()->GetBookByID(book->GetID()), book);
    EXPECT_NE(book->GetEpisodeInfo(book->episodesTotal), nullptr);
    EXPECT_EQ(book->GetEpisodeInfo(book->episodesTotal + 1), nullptr);
  }
  // The bio template is loaded by path, apart from the download check above, so it is tried
  // separately for these two books.
  for (const char* key : {"highward_1", "sunmere_4"}) {
    EXPECT_TRUE(ResourcesEx::LoadTemplate(App::Library()->GetBook(key)->GetPathTemplate("BioTemplate"))) << key;
  }
}

TEST(BookCharacterCardTest, PacksAndUnpacks) {
  // The key is trimmed and put in lower case, the lines are only trimmed. An empty line keeps its
  // place so that later ones do not move up, and a line past the end reads as empty.
  const BookCharacterCard card = BookCharacterCard::CreateFromCSV(" Anna ; Bakes;;Sings ");
  EXPECT_EQ(card.GetPack(), "anna;Bakes;;Sings");
  EXPECT_EQ(card.GetLine(5), "");
  EXPECT_EQ(BookCharacterCard::CreateFromCSV("anna").GetPack(), "anna;");
  EXPECT_FALSE(BookCharacterCard::CreateFromJSON("{"));
}

}  // namespace
}  // namespace tidemates
