/*
 * Runs short scripts of stage commands in the real story player and checks who stands where, what
 * they wear and which notices are shown. Open starts a script and the reader moves it on line by
 * line. The checks read the player's slots and cards, the visible text and the log. Some outfit
 * state is static in SceneSkinManager, so the tests check that it is cleared when an offer ends.
 */
#include <gtest/gtest.h>

#include "characters/avatars/avatar_tidemate.h"
#include "characters/cast/scene_skin_manager.h"
#include "engine/base/strings.h"
#include "story/player/narrative_dialog_group.h"
#include "story/player/narrative_dialog_snapshot.h"
#include "story/stage/popup_out_fit_alert.h"
#include "support/screen_reader.h"
#include "support/story_fixture.h"

namespace tidemates {
namespace {

class StageTest : public StoryTest {
 protected:
  // "left|right|cards", the cards in the order of the alphabet.
  std::string Cast() {
    std::vector<std::string> cards;
    for (const auto& card : Player().groupSnapshot) {
      if (!card->IsEmpty()) cards.push_back(card->GetTidemate());
    }
    std::ranges::sort(cards);
    // Slot 1 is the left place and slot 0 the right one.
    const auto& pair = Player().groupTidemates;
    return fmt::format("{}|{}|{}", pair[1]->GetTidemate(), pair[0]->GetTidemate(), Join(cards, " "));
  }
};

TEST_F(StageTest, PeopleComeAndGo) {
  // Every step starts from the cast the step before it left. Locking amy keeps her on the left, so
  // jun takes the right and theo becomes a card. After a group word such as boys or all, the names
  // are those who stay; without one, they are those who leave.
  const std::pair<const char*, const char*> steps[] = {
      {"@actor amy_happy left\n@actor theo sad right", "amy|theo|"},
      {"@lock amy\n@actor jun idle left", "amy|jun|theo"},
      {"@actor priya idle up\n@goout boys theo", "amy||priya theo"},
      {"@goout all amy theo", "amy||theo"},
      {"@showtop amy", "||amy theo"},
      {"@actor jun\n@goout jun amy", "||theo"},
      {"@actor jun\n@goout", "||"},
  };
  std::string script;
  // The line after each step stops the story, so its cast can be read before the next commands
  // run.
  for (const auto& [commands, cast] : steps) script += fmt::format("{}\nLine\n", commands);
  Open(script + "End");
  for (const auto& [commands, cast] : steps) {
    reader.Settle();
    game.Wait(0.6s);
    EXPECT_EQ(Cast(), cast) << commands;
    reader.Next();
  }
}

TEST_F(StageTest, DressesAndExpressions) {
  // Expression and group dress are set before anyone has entered and must be applied on arrival.
  // The dress by side then reaches theo alone, as he stands on the right.
  Open(R"(@setExpression amy happy
@groupSceneWear noflash SLEEP girls player
@actor amy
@actor theo
@actorDress right FINALE
One
@groupSceneWear flash none all
Two)");
  EXPECT_EQ(Player().GetTidemateInGroup("amy")->avatarInstance->playingAnim, AvatarExpresion::HAPPY);
  EXPECT_EQ(Player().GetTidemateInGroup("amy")->GetDress(), AvatarDress::SLEEP);
  EXPECT_EQ(Player().GetTidemateInGroup("theo")->GetDress(), AvatarDress::FINALE);
  EXPECT_EQ(Player().groupPlayer->GetDress(), AvatarDress::SLEEP);
  reader.Next();
  reader.Settle();
  for (const SpeakerSlot& slot : Player().groupTidemates) EXPECT_EQ(slot->GetDress(), AvatarDress::DAYWEAR);
}

TEST_F(StageTest, BannersShowTheDayAndGo) {
  Open("@hwDay 12 morning\nOne\n@hideDayTime\nTwo");
  game.Wait(1s);
  EXPECT_TRUE(IsVisible("DAY 12") && IsVisible("MORNING"));
  reader.Next();
  EXPECT_EQ(ShownLine(), "Two");
  EXPECT_FALSE(IsVisible("DAY 12") || IsVisible("MORNING"));
}

TEST_F(StageTest, EveryNoticeTakesOneTapAndNoneLosesTheStory) {
  Open("@showPopup note The [b]first[/b] one\n@showPopup note Second\nAfter");
  game.Wait(0.5s);
  // The markup is not part of the visible text.
  EXPECT_TRUE(IsVisible("The first one"));
  game.Tap("@Ok");
  game.Wait(0.5s);
  EXPECT_TRUE(IsVisible("Second"));

  // This notice comes from outside the story while Second is still open. One tap must both close
  // it and let the story go on to "After".
  PopupOutFitAlert::Instance->ShowEMPointAlert("From the meter", nullptr);
  game.Tap("@Ok");
  EXPECT_EQ(ShownLine(), "After");
}

// Shared by the two tests below: choice 0 buys and choice 1 refuses. The first printed pair is
// premiumOutfit and whether the dress was used, the second asks about use after @dressUsed,
// without and with an extra argument of 1.
constexpr char kOffer[] = R"(@tryOutfit_start PARTYWEAR 3
@choice S0102_SC203_C203
- *TRYOUTFIT* Wear it
    @tryOutfit_end buy
- Leave it
    @tryOutfit_end NO
{premiumOutfit("Showstopper")} {dressClass("showstopper", "used")}
@dressUsed
{dressClass("showstopper", "used")} {dressClass("showstopper", "used", 1)})";

TEST_F(StageTest, AFreeOutfitIsAnnouncedAndKept) {
  App::Game()->SetPlayingEpisode(2);
  Open(kOffer);
  EXPECT_TRUE(PopupOutFitAlert::Instance->IsVisible());
  reader.Choose(0);
  EXPECT_EQ(ShownLine(), "True False");
  EXPECT_FALSE(PopupOutFitAlert::Instance->IsVisible());
  // The 3 given in the offer is what the closet now holds, as text.
  EXPECT_EQ(App::Game()->GetCloset(ClosetSection::partywear), "3");
  EXPECT_EQ(Player().groupPlayer->GetDress(), AvatarDress::PARTYWEAR);
  reader.Next();
  // The use is known without the extra argument, but with 1 the answer remains False.
  EXPECT_EQ(ShownLine(), "True False");
}

TEST_F(StageTest, ARefusedOutfitComesOff) {
  Open(kOffer);
  reader.Choose(1);
  EXPECT_EQ(ShownLine(), "False False");
  EXPECT_FALSE(SceneSkinManager::GetTryPremiumOutfit());
  EXPECT_EQ(Player().groupPlayer->GetDress(), AvatarDress::DAYWEAR);
}

TEST_F(StageTest, AFailedPreviewGivesTheTelevisionBack) {
  // The offer lacks the number that kOffer passes, so the command fails after the television scene
  // is already up. The failure must clear the static preview state and leave the television root
  // active.
  Open("@scene DAYWEAR screening_tv\n@tryOutfit_start PARTYWEAR\nOne");
  EXPECT_TRUE(Logged(R"(Invalid call to Command: tryOutfit ["PARTYWEAR"])"));
  EXPECT_FALSE(SceneSkinManager::GetTryPremiumOutfit());
  EXPECT_TRUE(Player().groupTvTidematesRoot->ActiveSelf());
}

}  // namespace
}  // namespace tidemates
