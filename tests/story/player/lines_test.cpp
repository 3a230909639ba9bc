/*
 * Plays short scripts and checks how a spoken line reaches the screen: its typing, its slot, the
 * speakers' places and shading, and the completed text. The reader moves the story on, while raw
 * taps and short waits catch the moments in between. Expectations come from the player's slots,
 * which hold the speaker, the label and the avatar.
 */
#include "characters/avatars/avatar_tidemate.h"
#include "core/screens/screen_loader.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "story/player/narrative_dialog_group.h"
#include "story/player/narrative_dialog_snapshot.h"
#include "support/story_fixture.h"

namespace tidemates {
namespace {

class LinesTest : public StoryTest {
 protected:
  // Unlike reader.Next, this is a bare touch, so a test decides when it lands.
  void Tap() { game.TapAt({360, 1000}); }

  // "right left | cards", with "-" for an empty place.
  std::string Cast() {
    std::string cast;
    for (const auto& slot : Player().groupTidemates) cast += (slot->IsEmpty() ? "-" : slot->GetTidemate()) + " ";
    cast += "|";
    for (const auto& card : Player().groupSnapshot) cast += " " + (card->IsEmpty() ? "-" : card->GetTidemate());
    return cast;
  }
};

TEST_F(LinesTest, OneTapCompletesTheTypingAndTheNextGoesOn) {
  const std::string speech = "Hello, and welcome to a line that takes more than a second to type out in full.";
  Open("First\nAmy_happy: " + speech + "\nLast");
  reader.Next();
  const SpeakerSlot slot = Player().groupTidemates[0];
  // The label gets the whole text at once and typing only raises the number of visible characters,
  // so the count is still below 5 here.
  ASSERT_TRUE(game.WaitUntil([&] { return slot->text->Text() == speech; }));
  EXPECT_LT(slot->text->MaxVisibleCharacters(), 5);
  EXPECT_EQ(slot->labelName->Text(), "Amy");
  EXPECT_EQ(slot->avatarInstance->playingAnim, AvatarExpresion::HAPPY);

  Tap();
  game.Step(2);
  EXPECT_EQ(slot->text->MaxVisibleCharacters(), Label::kAllCharacters);
  EXPECT_EQ(ShownLine(), speech);
  Tap();
  game.Step(2);
  EXPECT_EQ(ShownLine(), "Last");
}

TEST_F(LinesTest, ATapWhileASpeakerWalksInDoesNotSkipTheirLine) {
  Open("Amy: One\nTheo: Two\nJun: Three\nEnd");
  reader.Next();
  reader.Next();
  // Jun is still walking in at this point. The tap must not carry the story on to "End".
  game.Wait(0.1s);
  Tap();
  game.Wait(1s);
  EXPECT_EQ(ShownLine(), "Three");
}

TEST_F(LinesTest, ANewcomerReplacesWhoeverSpokeLeastRecently) {
  Open("Amy: a\nTheo: b\nAmy: c\nJun_thinking_sad: d\nTheo: e\nPriya: f");
  reader.Read([&] { return ShownLine() == "d"; });
  // Amy spoke again after Theo, so Jun takes Theo's place and Theo moves to a card.
  EXPECT_EQ(Cast(), "amy jun | - - theo - - -");
  EXPECT_EQ(Player().currentGroup->labelName->Text(), "Jun");
  game.Wait(0.5s);
  EXPECT_EQ(Player().currentGroup->avatarInstance->playingAnim, AvatarExpresion::SAD);
  EXPECT_TRUE(Player().currentGroup->IsShowingThinkingBubble());

  reader.Next();
  reader.Settle();
  // Amy's last line is now older than Jun's, so Theo takes her place and she takes the card that
  // he left.
  EXPECT_EQ(Cast(), "theo jun | - - amy - - -");
  // Jun would be next to go, but a locked slot is passed over, so Priya replaces Theo although he
  // has just spoken.
  Player().groupTidemates[1]->locked = true;
  reader.Next();
  reader.Settle();
  EXPECT_EQ(Cast(), "priya jun | - theo amy - - -");
}

TEST_F(LinesTest, EachHeaderHasItsSlot) {
  Open("Me: a\nSNText: b\nAmy_outscreen_left: c\nJunTV: d\nNo header: e");
  // The slots stand in the order of the script's lines. "No header" is two words, so its line goes
  // whole to the narrator.
  for (const SpeakerSlot& slot : {Player().groupPlayer, Player().groupSNText, Player().groupOutscreens[2],
                                  Player().groupTV, Player().groupNarrator}) {
    const std::string line = ShownLine();
    EXPECT_EQ(Player().currentGroup, slot) << line;
    EXPECT_TRUE(IsVisible(line)) << line;
    reader.Next();
  }
}

TEST_F(LinesTest, ListenersStandInTheShadeUntilTheLineEnds) {
  Open("Amy: a\nTheo: b\n@choice C\n- Yes\n- No");
  const auto lit = [&](const SpeakerSlot& slot) {
    // The shading takes time to change, so the colour is read after a pause.
    game.Wait(0.5s);
    return slot->avatarInstance->GetComponent<CanvasGroup>()->GetColor() == Color::White();
  };
  reader.Read([&] { return ShownLine() == "b"; });
  EXPECT_TRUE(lit(Player().currentGroup));
  EXPECT_FALSE(lit(Player().GetTidemateInGroup("amy")));
  EXPECT_FALSE(lit(Player().groupPlayer));
  reader.Read();
  EXPECT_TRUE(lit(Player().groupPlayer));
}

TEST_F(LinesTest, CompletesTheText) {
  // Covers a name in place of a character's key, "|" as a line break, a text key that is looked
  // up, and the "$$" that parts the male text from the female one. The colon in 9:30 must not make
  // a header.
  Open(
      "@set $who = \"amy\"\n@set $MALE = true\n@set $key = \"story_option_free\"\nHe met {$who + \"\"}|at 9:30, "
      "{$key}$$She");
  EXPECT_EQ(ShownLine(), "He met Amy\nat 9:30, FREE");
}

TEST_F(LinesTest, AFaultyTextIsShownAsItStandsAndAFaultyStoryIsLeft) {
  Open("@set $n = \"x\"\n[plural \"{$n}\" other=\"%\"]\n@set $n = $n * 2\nNever");
  // The variable is filled in, but "x" is no number to choose a plural by, so the rest of the tag
  // stays.
  EXPECT_EQ(ShownLine(), R"([plural "x" other="%"])");
  EXPECT_EQ(Player().TextOf({"line:unknown"}), "");
  reader.Next();
  // Multiplying text by a number stops the story. The player returns to the loader and the episode
  // in progress stays 2.
  EXPECT_TRUE(Logged("Cannot multiply types String and Number."));
  EXPECT_TRUE(ScreenLoader::IsOpen());
  EXPECT_EQ(App::Game()->PlayingEpisode(), 2);
}

}  // namespace
}  // namespace tidemates
