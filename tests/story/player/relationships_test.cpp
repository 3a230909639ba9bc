/*
 * Checks what stories can ask and change about relationships. Functions are tested by storing
 * their results in variables and comparing these as text. Affinity and couple commands are then
 * followed through their effects, the popup and a resumed episode.
 */
#include "story/player/narrative_dialog_group.h"
#include "story/player/relationship_commands.h"
#include "story/variables/narrative_vars_ram.h"
#include "support/story_fixture.h"

namespace tidemates {
namespace {

using Prompt = StoryReader::Prompt;
using RelationshipsTest = StoryTest;

TEST_F(RelationshipsTest, FunctionsAnswerFromTheCastAndTheSave) {
  // Affinities are amy 1 and theo 3, with jun and priya level, since "x" is no number. A tie goes
  // to the name given first, and a result keeps the spelling it was given. In affinityEX, 1 is the
  // highest place, -1 the last, and 9 stops at the last; names after "NOT" are left out. The
  // leading "" makes "+" join digits instead of adding them. Those digits are positions from 0,
  // where a tie goes to the later one except in min2.
  const std::pair<const char*, const char*> cases[] = {
      {R"(trait("affinity", "theo"))", "3"},
      {R"(trait("She", "theo") + trait("her_p", "amy") + trait("name", "jun"))", "HeherJun"},
      {R"(traitAffinity("nobody") == null)", "True"},
      {R"(maxAffinity("amy", "THEO", "jun"))", "THEO"},
      {R"(minAffinity("theo", "jun", "priya"))", "jun"},
      {R"(minAffinity("amy", "nobody"))", "False"},
      {R"(tiedAffinity("jun", "priya") and not tiedAffinity("jun", "amy"))", "True"},
      {R"(affinityEX(-1, "amy", "jun", "theo") + affinityEX(9, "amy", "theo"))", "junamy"},
      {R"(affinityEX(1, "theo", "amy", "NOT", "theo"))", "amy"},
      {R"(name("éLAN de vie"))", "Élan De Vie"},
      {R"("" + max2(3, 3) + min2(3, 3) + max3(1, 5, 5) + min3(2, 2, 2) + min3(1, 1, 5))", "10221"},
      {R"(aetherFetch("gems", "int", "missing/status"))", "37"},
      {R"(aetherFetch("gems", "text", "missing") + aetherFetch("gems", "int", "missing"))", "none0"},
  };
  std::string script = "@affinity amy 1\n@affinity theo 3\n@affinity jun x\n@affinity PLAYER 1\n";
  // Every result gets its own variable, $r0 onwards, so one story run covers all the cases.
  for (std::size_t i = 0; i < std::size(cases); ++i) script += fmt::format("@set $r{} = {}\n", i, cases[i].first);
  App::Game()->SetGems(37);
  Open(script + "Done");

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Player().varsRAM->GetValue(fmt::format("$r{}", i)).AsString(), cases[i].second) << cases[i].first;
  }
}

TEST_F(RelationshipsTest, ShowsAffinityAndACoupleOnceButCountsThemInAReplay) {
  Open("Start\n@affinity amy 2 show\nScored\n@couple player Amy\n@choice Pick\n- One\n- Two\nAfter");
  reader.Next();
  EXPECT_EQ(ShownLine(), "Scored");
  const Ref<SceneObject> effects = Player().GetTidemateInGroup("amy")->affinityRoot;
  // A foreign child beside the effect shows that the removal takes away the effect alone.
  const auto kept = SceneObject::Create("Kept", effects);
  EXPECT_EQ(effects->ChildCount(), 2);
  RemoveAffinityGFX(Player());
  game.Wait(0.15s);
  EXPECT_EQ(effects->Children(), std::vector{kept});

  EXPECT_EQ(reader.Read(), Prompt::Other);
  game.Wait(0.6s);
  // Pressed while the couple's clip is playing, when the popup must not close.
  game.PressKey(Key::Back);
  game.Wait(2s);
  EXPECT_TRUE(IsVisible("Player & Amy")) << "it is locked while its clip plays";
  EXPECT_FALSE(IsVisible("Scored")) << "the line before it does not show through";
  EXPECT_TRUE(exists(App::PlayerScreenshotsPath(kBook) / "player_PIC.png")) << "the player is shown as she looks";
  game.Tap("@PopupCouple/Continue");
  reader.Choose(0);
  EXPECT_EQ(ShownLine(), "After");

  Enter();
  EXPECT_EQ(ShownLine(), "After");
  // The replay runs the command again on fresh variables, so the affinity is 2 and not 4.
  EXPECT_EQ(Player().varsRAM->GetTidemate("amy")->affinity, 2);
  EXPECT_TRUE(Player().varsRAM->GetTidemate("amy")->IsCoupledWithPlayer());
  EXPECT_EQ(App::Game()->Partner(kBook), "amy");
}

}  // namespace
}  // namespace tidemates
