// Choices, the autosave that they write, and the episode's end.
#include "core/app/signals.h"
#include "core/popups/popup_manager.h"
#include "engine/assets/resources.h"
#include "engine/base/strings.h"
#include "home/catalogue/book_paths.h"
#include "home/catalogue/library_data.h"
#include "online/downloads/resources_ex.h"
#include "story/player/narrative_dialog_group.h"
#include "story/player/narrative_dialog_snapshot.h"
#include "story/player/narrative_option.h"
#include "story/player/runtime_save.h"
#include "story/stage/narrative_scene.h"
#include "support/story_fixture.h"
#include "support/temp_folder.h"
#include "support/trial_story.h"

namespace tidemates {
namespace {

using Prompt = StoryReader::Prompt;

// The first choice has an option beyond the fixture's 20 gems (25), one within them (10) and a
// free one. The second can show $paid, which proves that a resumed story has run the first
// option's body again. Three speakers for two places leave a cast that a resume must rebuild.
constexpr char kTwoChoices[] = R"(
Opening
@choice First
- Dear @pay A
- Cheap @pay E
    @set $paid = true
- Free
@scene PARTYWEAR kitchen_night
Amy: a
Theo: b
Jun: c
@choice Second
- Left
- Right
    Paid is {$paid}
Closing
)";

class ProgressTest : public StoryTest {
 protected:
  ProgressTest() { App::Game()->SetGems(20); }

  // Reads on to the next choice first, so calls can follow one another without counting lines.
  void Choose(int index) {
    reader.Read();
    reader.Choose(index);
  }
  std::vector<int> Prices() {
    reader.Read();
    std::vector<int> prices;
    for (const auto& option : StoryReader::Options()) prices.push_back(option->Price);
    return prices;
  }
  // Takes Cheap and then Right, which leaves the autosave at the second choice and 10 gems.
  void PlayBothChoices() {
    Open(kTwoChoices);
    Choose(1);
    Choose(1);
  }
  static std::shared_ptr<RuntimeSave> Autosave() { return NarrativeCanvas::RuntimeProgress_GetAutosave(kBook); }
  static void Store(const std::string& text) { App::SaveText(NarrativeCanvas::GetAutoSaveName(), {"Data"}, text); }
};

TEST_F(ProgressTest, APaidOptionIsChargedOnceAndOnlyWhenAffordable) {
  Open(kTwoChoices);
  EXPECT_EQ(Prices(), (std::vector{25, 10, 0}));
  EXPECT_EQ(Player().ChoiceIdentifier(1), "S01_V01_E02_CHOICE00002_First");
  // Dear costs 25 of the 20 gems, so nothing may be charged and the choice must stay open after
  // any popup is closed.
  reader.Choose(0);
  game.Wait(2s);
  if (PopupManager::ShowingPopup()) game.PressKey(Key::Back);
  game.Wait(1s);
  EXPECT_EQ(App::Game()->Gems(), 20);

  reader.Choose(1);
  EXPECT_EQ(App::Game()->Gems(), 10);
  EXPECT_TRUE(StoryReader::Options().empty());

  NarrativeCanvas::RuntimeProgress_Delete(NarrativeCanvas::GetAutoSaveName());
  Enter();
  // The episode starts over without its autosave, but the option bought for 10 is now free.
  EXPECT_EQ(Prices(), (std::vector{25, 0, 0}));
}

TEST_F(ProgressTest, ResumesAfterTheLastChoiceWithTheSameStage) {
  PlayBothChoices();
  // Kept as text, because the resumed player builds its own list, to be compared at the end.
  const std::string saved = DumpJson(ToJson(Autosave()->VM));
  int starts = 0;
  NarrativeCanvas::OnEpisodeStarted.Subscribe(ProcessOwner(), [&](int, int) { ++starts; });
  // Cleared so that the name found below must come from the replay and not from the first play.
  NarrativeScene::currentSceneName.clear();

  Enter();
  EXPECT_EQ(ShownLine(), "Paid is True");
  EXPECT_EQ(App::Game()->Gems(), 10);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(NarrativeScene::currentSceneName, "kitchen_night");
  // Jun replaced Amy, who had spoken before Theo, so Amy is expected on a card.
  EXPECT_EQ(Player().groupTidemates[0]->GetTidemate(), "jun");
  EXPECT_EQ(Player().groupTidemates[1]->GetTidemate(), "theo");
  EXPECT_EQ(Player().groupSnapshot[2]->GetTidemate(), "amy");
  std::vector<RuntimeSaveItem> replayed = Player().runtimeSave->VM;
  // The resumed player has also recorded the line now on show, which came after the autosave was
  // written.
  replayed.pop_back();
  EXPECT_EQ(DumpJson(ToJson(replayed)), saved);
}

TEST_F(ProgressTest, AnAutosaveThatDoesNotFitStartsTheEpisodeAfresh) {
  PlayBothChoices();
  const std::string good = Autosave()->GetJSON();
  Json empty = ParseJson(good);
  empty["VM"] = Json::array();
  // Each text spoils one thing in a good autosave: the hash, the version, the episode, the JSON
  // itself (cut at 99 characters) or the list of steps. Every one must log its own reason and then
  // start from "Opening".
  const std::pair<std::string, const char*> cases[] = {
      {ReplaceAll(good, Autosave()->md5, "0"), "Invalid MD5 Hash."},
      {ReplaceAll(good, R"("version": "4")", R"("version": "3")"), "Invalid Runtime Version."},
      {ReplaceAll(good, R"("episodeID": 2)", R"("episodeID": 1)"), "Can't playback saved"},
      {good.substr(0, 99), "EXCEPTION IN JSON FILE"},
      {DumpJson(empty), "RESTART"}};
  for (const auto& [text, reason] : cases) {
    Store(text);
    // The log is emptied for each case, so that a reason logged by an earlier one cannot satisfy
    // the check.
    ClearLog();
    Enter();
    EXPECT_TRUE(Logged(reason)) << reason;
    EXPECT_EQ(ShownLine(), "Opening") << reason;
    EXPECT_TRUE(IsVisible("Opening")) << reason;
  }

  // Checking a good text accepts it without starting a replay.
  EXPECT_TRUE(Player().RuntimeProgress_CanLoadJSON("slot", good));
  EXPECT_FALSE(Player().IsReplaying());
}

TEST_F(ProgressTest, AReplayThatStraysIsCutWhereItStrayed) {
  PlayBothChoices();
  const auto saved = Autosave();
  // The recorded steps are Opening, the first choice, then a, b and c, so index 4 is the first
  // that no longer matches. The replay stops at "b" and the four steps before the fault are kept.
  saved->VM[4].id = "gone";  // Jun's line.
  Store(saved->GetJSON());
  Enter();
  EXPECT_EQ(ShownLine(), "b");
  EXPECT_EQ(Autosave()->VM.size(), 4U);

  // The choice has three options, so 7 cannot be taken and the replay stops there, with the choice
  // open to the reader.
  saved->VM[1].option = 7;
  Store(saved->GetJSON());
  Enter();
  EXPECT_EQ(reader.Settle(), Prompt::Choice);
  EXPECT_EQ(Player().currentOptionGroup, "First");
}

TEST_F(ProgressTest, TheRewardsKeyIsForDevelopersOnly) {
  Open("Start");
  // The ordinary mode comes first, because the popup of the developer mode would still be showing
  // in a second round.
  for (const bool developer : {false, true}) {
    App::SetDebugMode(developer);
    game.PressKey(Key::Space);
    game.Wait(1s);
    EXPECT_EQ(PopupManager::ShowingPopup(), developer);
  }
}

TEST_F(ProgressTest, ABookWithoutItsInformationReturnsToTheLibrary) {
  const TempFolder emptied;
  // Mounts the temporary folder under the book's bundle name, so that looking up the book's
  // information fails when the episode opens.
  ResourcesEx::ImportBundleResources("game/highward_1", *OpenFolder(emptied.Root()));
  test::ReplaceEpisode(2, "Never");
  App::Library()->GetBookInfo(kBook, false);
  test::OpenEpisode(2);
  EXPECT_TRUE(game.WaitUntil([] { return !NarrativeCanvas::GetInstance(); }));
  EXPECT_TRUE(Logged("NOT FOUND BOOKINFO:highward_1"));
}

TEST_F(ProgressTest, TheEndMovesProgressOnceUnlessEvictedOrInQaMode) {
  int completions = 0;
  App::signals.On<EpisodeCompleteSignal>().Subscribe(ProcessOwner(), [&](const auto&) { ++completions; });
  std::string last_line;
  const auto play = [&](const std::string& script, bool qa_mode) {
    Open("Start\n" + script);
    // Set once the story is open and before it is read to its end, where it decides whether
    // progress moves.
    NarrativeCanvas::sharedParams.qaMode = qa_mode;
    EXPECT_EQ(reader.Read(), Prompt::End);
    last_line = Player().runtimeSave->VM.back().tag;
    game.Wait(5s);
    return App::Game()->PlayingEpisode();
  };
  // An evicted player and QA mode both stay on episode 2 and announce no completion.
  EXPECT_EQ(play("@set $S0102_EVICTED = true", false), 2);
  EXPECT_EQ(play("", true), 2);
  EXPECT_EQ(completions, 0);

  EXPECT_EQ(play("@call Aside\nBack\n== Aside\nAway", false), 3);
  // A called node returns to its caller, so "Away" comes before "Back". "@exit" ends the episode
  // at once, so "Never" is not recorded.
  EXPECT_EQ(last_line, "Back");
  EXPECT_EQ(play("@exit\nNever", false), 3);
  EXPECT_EQ(last_line, "Start");
  EXPECT_EQ(completions, 2);
}

// The book opened again, as for each trial of an episode, keeps the bundle that it mounted, whose pictures the caches
// hold already, and drops the episode that a script replaced.
TEST_F(StoryTest, TheBookOpenedAgainKeepsItsBundleAndDropsAReplacedEpisode) {
  const std::string program = EpisodeProgramPath(App::Book(), App::BookIntId(), 2);
  // Taken before the script replaces the episode. Finding the same identity again after UseBook
  // shows that the resource is the one loaded before, not a fresh copy.
  const std::string own = Resources::Require(program, ResourceKind::Bytes).Identity();
  Open("Amy: Replaced");
  EXPECT_NE(Resources::Require(program, ResourceKind::Bytes).Identity(), own);
  test::UseBook(kBook);
  EXPECT_EQ(Resources::Require(program, ResourceKind::Bytes).Identity(), own);
}

}  // namespace
}  // namespace tidemates
