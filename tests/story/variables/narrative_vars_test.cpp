/*
 * Checks how story variables are held during an episode, saved, loaded and replaced from the
 * cloud. Each NarrativeVarsRAM is a working copy for one episode, filled from the stored variables
 * when it is made. SaveLevelVars writes it back, so a later episode sees changes only if it is
 * created after the save. The last test covers testers who start in the middle of a book.
 */
#include "story/variables/narrative_vars.h"

#include "core/state/player_file.h"
#include "engine/base/preferences.h"
#include "story/variables/bypass_episode_dependency.h"
#include "story/variables/narrative_vars_ram.h"
#include "support/app_fixture.h"
#include "support/books.h"
#include "support/trial_story.h"

namespace tidemates {
namespace {

class VariablesTest : public AppTest {
 protected:
  VariablesTest() { test::MountBook(); }

  // Every call makes a new copy on its own object, so two episodes can be compared side by side.
  Ref<NarrativeVarsRAM> Episode(int episode) {
    return NarrativeVarsRAM::NewFromStoredVars(SceneObject::Create("Store"), "highward_1", episode);
  }
};

TEST_F(VariablesTest, SavesOnlyThisBooksAndGlobalVariablesAsIntegersInOrder) {
  // Names are stored in small letters and in the order they were set. Floats become integers with
  // halves going to the even neighbour: 2.5 gives 2 and 3.5 gives 4. $scratch has no book prefix
  // and is not saved.
  const auto first = Episode(1);
  first->SetValue("$S01001_Half", 2.5f);
  first->SetValue("$global_pet", "Rex");
  first->SetValue("$s01001_also", 3.5f);
  first->SetValue("$s01001_nothing", Tessel::Value());
  first->SetValue("$s05001_other", true);
  first->SetValue("$scratch", 1);
  first->SaveLevelVars();
  EXPECT_TRUE(Logged("(wrong BookID):$s05001_other"));

  // Memory is emptied first, so what is compared below can only come from the file.
  App::GetNarrativeVars()->Reset();
  ASSERT_TRUE(App::GetNarrativeVars()->Load());
  EXPECT_EQ(DumpJson(App::GetNarrativeVars()->GetFullCloudDictionary()),
            R"({"01":{"001":{"*s01001_half":2,"*global_pet":"Rex","*s01001_also":4,"*s01001_nothing":null}}})");
  EXPECT_EQ(Episode(2)->ReplaceVars("$GLOBAL_pet"), "Rex");
  EXPECT_FALSE(Episode(1)->ExistValue("$global_pet")) << "a replayed episode starts without what it saved";
}

TEST_F(VariablesTest, AffinitiesCouplesAndCardsCarryIntoLaterEpisodes) {
  const auto first = Episode(1);
  first->AddTrait("affinity", "Amy", 2);
  first->AddTrait("affinity", "amy", 3);
  // Each new couple frees the former partners. Jun with amy frees dorian, and amy with theo at the
  // end frees both jun and priya.
  first->SetStringTrait("couple", "amy", "dorian");
  first->SetStringTrait("couple", "jun", "amy");
  first->SetStringTrait("couple", "priya", "theo");
  first->SetStringTrait("couple", "amy", "theo");
  // The part before the semicolon is the key of the card, the rest its first line.
  first->AddCharacterCard("amy;Baker");
  first->AddTrait("affinity", "PLAYER", 2);
  first->SaveLevelVars();

  const auto second = Episode(2);
  for (const auto& store : {first, second}) {
    EXPECT_EQ(store->GetTidemate("amy")->affinity, 5);
    EXPECT_EQ(store->GetTidemate("amy")->couple, "theo");
    EXPECT_EQ(store->GetTidemate("theo")->couple, "amy");
    for (const char* left : {"dorian", "jun", "priya"}) EXPECT_FALSE(store->GetTidemate(left)->IsCoupled()) << left;
  }
  EXPECT_EQ(second->cards.at("amy").GetLine(0), "Baker");

  second->AddTrait("affinity", "amy", 1);
  // The second episode stands at 5 + 1 = 6 before this and goes back to the 5 it inherited.
  second->SetTrait("affinity", "amy", 0);
  EXPECT_EQ(second->GetTidemate("amy")->affinity, 5) << "only this episode's share is reset";
  EXPECT_FALSE(Logged("CAN'T SET TRAIT AFFINITY")) << "the audience's points for the player are no cast member's";
}

TEST_F(VariablesTest, SetsADamagedFileAside) {
  const Path file = App::GetPersistentPath("vars.dat", {"Data"});
  const auto files_set_aside = [&] {
    return std::ranges::count_if(std::filesystem::directory_iterator(file.parent_path()), [](const auto& entry) {
      return entry.path().string().find(kSetAsideMark) != std::string::npos;
    });
  };
  // The first file cannot be read at all, while the second is written in the proper form but holds
  // a number where seasons should be. Each is moved away once, so the final load finds no file and
  // succeeds.
  ASSERT_TRUE(WriteFile(file, "not a store"));
  EXPECT_FALSE(App::GetNarrativeVars()->Load());
  EXPECT_EQ(files_set_aside(), 1);

  PlayerFile::Write("vars.dat", {{"seasons", 7}});
  EXPECT_FALSE(App::GetNarrativeVars()->Load());
  EXPECT_EQ(files_set_aside(), 2);
  EXPECT_TRUE(App::GetNarrativeVars()->Load());
}

TEST_F(VariablesTest, TakesACloudCopyWholeAndReportsItsFirstGap) {
  const auto store = App::GetNarrativeVars();
  store->SetEpisodeVar(1, 1, "$s01001_old", 1);
  std::map<std::string, int> gaps;
  // The season is a number and not an object, so the copy is refused and the old season 1 stays.
  EXPECT_THROW(store->LoadFromCloud(R"({"04": 3})", gaps), DataError);
  EXPECT_NE(store->GetSeasonVar(1), nullptr);

  // Keys that are no numbers are skipped. Episodes 1, 2, 4 and 9 remain, and only the first gap,
  // 3, is reported. Season 1 is absent from the copy and disappears.
  store->LoadFromCloud(R"({"04": {"001": {}, "x": {}, "002": {}, "004": {"*s04004_a": 1}, "009": {}}, "x1": {}})",
                       gaps);
  EXPECT_EQ(gaps, (std::map<std::string, int>{{"sunmere_4", 3}}));
  EXPECT_EQ(store->GetSeasonVar(1), nullptr);
  EXPECT_EQ(store->GetSeasonVar(4)->GetEpisode(4).var.at("$s04004_a"), 1);
  EXPECT_TRUE(PlayerFile::Read("backup_vars.dat"));
}

using BypassTest = AppTest;

TEST_F(BypassTest, ATesterGetsTheFirstValueThatEarlierEpisodesAssign) {
  test::LoadCatalogue();
  App::SetBook("highward_1");
  // The value for drink must be "tea", as "coffee" is assigned in the episode being played and not
  // in an earlier one.
  test::ReplaceEpisode(1, "@set $s01001_drink = \"tea\"\n@set $s01001_sum = $s01001_drink + 1");
  test::ReplaceEpisode(2, "@set $s01001_drink = \"coffee\"");
  App::Game()->SetPlayingEpisode(2);
  Prefs::SetInt(Constants::BYPASS_EPISODE_DEPENDENCY_STATUS, 1);
  // Runs after the scripts, the episode and the preference are set, as the values come from them.
  Spawn(ProcessOwner(), BypassEpisodeDependency::Init());

  const auto store = SceneObject::Create("Store")->AddComponent<NarrativeVarsRAM>();
  EXPECT_EQ(store->GetValue("$s01001_drink").AsString(), Tessel::Value(false).AsString());
  // Without this flag an unset variable reads as false, even though the bypass is prepared.
  store->cParams.qaMode = true;
  EXPECT_EQ(store->GetValue("$S01001_Drink").AsString(), "tea");
  // The script is not executed: running the sum would join "tea" and 1 into "tea1".
  EXPECT_EQ(store->GetValue("$s01001_sum").AsNumber(), 2) << "the addition's count of arguments";
}

}  // namespace
}  // namespace tidemates
