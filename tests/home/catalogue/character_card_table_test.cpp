/*
 * Checks the order in which a book's cast is listed and which autosaves count towards it. The
 * fixture stores one card with episode 1, and the helper adds another through an autosave before
 * it calculates a new table.
 */
#include "home/catalogue/character_card_table.h"

#include <gmock/gmock.h>

#include "story/player/narrative_canvas.h"
#include "story/player/runtime_save.h"
#include "story/variables/narrative_vars_ram.h"
#include "support/app_fixture.h"
#include "support/books.h"

namespace tidemates {
namespace {

using testing::ElementsAre;

class CharacterCardTableTest : public AppTest {
 protected:
  static constexpr char kBook[] = "highward_1";

  // Episode 1 gave Theo's card, and episode 2 is next.
  CharacterCardTableTest() {
    test::MountBook(kBook);
    const Ref<NarrativeVarsRAM> vars = NarrativeVarsRAM::NewFromStoredVars(Stage(), kBook, 1);
    vars->AddCharacterCard("Theo;Fights fires");
    vars->SaveLevelVars();
    App::Game()->PlayingEpisodeSet(kBook, 2);
  }

  // With an autosave of `episode` that holds Jun's card; those with a card are marked.
  std::vector<std::string> CastWithAutosaveOf(int episode) {
    RuntimeSave save;
    save.bookKey = kBook;
    save.episodeID = episode;
    save.Cards = {"Jun;Makes games"};
    // The name depends on the book alone, so a second call replaces the first autosave.
    EXPECT_TRUE(App::SaveText(NarrativeCanvas::GetAutoSaveName(kBook), {"Data"}, save.GetJSON()));

    CharacterCardTable table;
    table.Calculate(Stage(), kBook);
    std::vector<std::string> cast;
    for (const auto& [name, entry] : table.Get(kBook)) cast.push_back(entry.card ? name + '*' : name);
    return cast;
  }
};

TEST_F(CharacterCardTableTest, ListsCollectedCardsFirstAndIgnoresAnObsoleteAutosave) {
  // Episode 2 is the one being played, so its autosave adds Jun's card and moves him to the front.
  // An autosave of episode 1 is out of date: Jun then goes unmarked to the end.
  EXPECT_THAT(CastWithAutosaveOf(2), ElementsAre("jun*", "theo*", "amy", "dorian", "priya", "marisol"));
  EXPECT_THAT(CastWithAutosaveOf(1), ElementsAre("theo*", "amy", "dorian", "priya", "marisol", "jun"));
}

}  // namespace
}  // namespace tidemates
