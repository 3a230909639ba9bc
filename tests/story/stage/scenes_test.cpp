/*
 * Plays scripts that change scenes and checks the background, the transition, the position of the
 * player's figure and what is rebuilt when a story is entered again. Most tests note the figure's
 * resting position on the first line, advance through the scenes and compare with it. Time::Scale
 * and the diary room flag are static and outlive a scene, so the tests also check that they are
 * put back.
 */
#include <gtest/gtest.h>

#include "characters/wardrobe/wardrobe_keys.h"
#include "core/screens/transition_fx.h"
#include "story/player/narrative_dialog_group.h"
#include "story/stage/diary_room_controller.h"
#include "story/stage/narrative_scene.h"
#include "story/stage/scene_commands.h"
#include "story/stage/switch_view_controller.h"
#include "support/story_fixture.h"
#include "support/trial_story.h"

namespace tidemates {
namespace {

class ScenesTest : public StoryTest {
 protected:
  // The next line, once the stage has come to rest.
  std::string Advance() {
    reader.Next();
    // The line is read before the wait, so the half second only serves the checks on the stage
    // that follow.
    const std::string line = ShownLine();
    game.Wait(0.5s);
    return line;
  }
  std::string Background() { return Player().sceneRoot->GetComponentInChildren<NarrativeScene>()->Object()->Name(); }
  Ref<SceneObject> Figure() { return Player().groupPlayer->Object()->FindDescendant("Figure"); }
};

TEST_F(ScenesTest, OnlyLaterScenesFadeAndClearTheStage) {
  // The first scene command opens the episode, the second replaces a stage with amy and theo on
  // it. "nowhere" has no background of its own and ends as "placeholder", and the dress is
  // accepted in small letters.
  test::ReplaceEpisode(2, "@scene DAYWEAR hall_day\nAmy: One\n@showtop theo\n@scene partywear nowhere\nTwo");
  test::OpenEpisode(2);
  // The wait is meant to run out: no transition may appear within three seconds.
  EXPECT_FALSE(game.WaitUntil([] { return bool(TransitionFX::Find()); }, 3s));

  reader.Next();
  // Time runs at four times its speed during the change, so both conditions have to hold in the
  // same frame.
  EXPECT_TRUE(game.WaitUntil([] { return TransitionFX::Find() && Time::Scale() == 4; }, 2s));
  EXPECT_EQ(ShownLine(), "Two");
  EXPECT_EQ(Background(), "placeholder");
  // One child means that the old background was removed and not just covered.
  EXPECT_EQ(Player().sceneRoot->ChildCount(), 1);
  EXPECT_FALSE(Player().GetTidemateInGroup("amy"));
  EXPECT_FALSE(Player().FindTidemateAtTop("theo"));
  EXPECT_EQ(Player().groupPlayer->GetDress(), AvatarDress::PARTYWEAR);
}

TEST_F(ScenesTest, LeavingInTheMiddleOfAChangeRestoresTheSpeed) {
  Open("One\n@scene DAYWEAR lounge_day\nTwo");
  reader.Next();
  // The player has to be destroyed while time is still fast. Otherwise the check below would pass
  // without any clean-up.
  ASSERT_TRUE(game.WaitUntil([] { return Time::Scale() > 1; }, 2s));
  DestroyImmediate(Player().Object());
  game.Step();
  EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(ScenesTest, ANarratorSceneUncoversTheScreen) {
  Open("One\n@scene DAYWEAR narrator_night\nTwo");
  EXPECT_EQ(Advance(), "Two");
  EXPECT_FALSE(TransitionFX::Find());
  EXPECT_FALSE(Player().groupPlayer->root->ActiveInHierarchy());
}

TEST_F(ScenesTest, ToolsRemoveOneBackgroundByNameOrAllOfThem) {
  Open("One");
  const Ref<SceneObject> root = Player().sceneRoot;
  for (const char* name : {"Beach_Day", "beach_night", "Pool"}) SceneObject::Create(name, root);
  const int before = root->ChildCount();
  // The whole name is compared without regard to case, so BEACH_DAY removes Beach_Day and spares
  // beach_night.
  Command_DeleteScene(Player(), {"BEACH_DAY"});
  game.Step();
  EXPECT_EQ(root->ChildCount(), before - 1);
  EXPECT_FALSE(root->Find("Beach_Day"));
  EXPECT_TRUE(root->Find("beach_night"));
  Command_DeleteScene(Player(), {"All"});
  game.Step();
  EXPECT_EQ(root->ChildCount(), 0);
}

// One stage to restore: before runs ahead of the choice and after runs behind it, and the other
// two fields are what must be seen on return.
struct ResumeCase {
  const char* before;
  const char* after;
  const char* background;
  AvatarDress dress;
};

class ResumeTest : public ScenesTest, public testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTest, ShowsTheSameStage) {
  Open(fmt::format("Amy: One\n{}\nTwo\n@choice C1\n- Yes\n- No\n{}\nThree", GetParam().before, GetParam().after));
  reader.Read();
  reader.Choose(0);
  ASSERT_EQ(ShownLine(), "Three");

  // Enters the story a second time. The line, background, dress and amy, who last spoke before the
  // choice, must all be back without replaying from the first line.
  Enter();
  EXPECT_EQ(ShownLine(), "Three");
  EXPECT_EQ(Background(), GetParam().background);
  EXPECT_EQ(Player().groupPlayer->GetDress(), GetParam().dress);
  ASSERT_TRUE(Player().GetTidemateInGroup("amy"));
  EXPECT_TRUE(Player().GetTidemateInGroup("amy")->root->ActiveInHierarchy());
  // Only the start is compared, so more may follow the scene's name.
  EXPECT_TRUE(Player().nextScene.starts_with(GetParam().background));
}

// The second row opens and closes the narrator background before the choice, the third has the
// choice in between. Both must end on hall_day, which their commands do not name. The last
// argument names the cases by index, from 0 to 2.
INSTANTIATE_TEST_SUITE_P(Stage, ResumeTest,
                         testing::Values(ResumeCase{"@sceneFlash PARTYWEAR lounge_night In", "", "lounge_night",
                                                    AvatarDress::PARTYWEAR},
                                         ResumeCase{"@narratorBackground start\n@narratorBackground end", "",
                                                    "hall_day", AvatarDress::DAYWEAR},
                                         ResumeCase{"@narratorBackground start", "@narratorBackground end", "hall_day",
                                                    AvatarDress::DAYWEAR}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(ScenesTest, EachTvSceneHasOneScreenAndTheDiaryRoomNone) {
  Open(R"(One
@scene DAYWEAR screening_tv
Amy: Two
@scene DAYWEAR diary_room
Me: Three
@scene DAYWEAR hall_day
Four)");
  // Has to be read before the diary room moves the figure, as the last check compares with it.
  const Vec2 rest = Figure()->AnchoredPosition();
  Advance();
  // The screen in use is entry 1, and entry 0 must be off at the same time or two screens would
  // show.
  const Ref<SceneObject> own = Player().twoNPCTVSceneRef[1];
  ASSERT_TRUE(own);
  EXPECT_TRUE(Player().GetTidemateInGroup("amy")->avatarRoot->IsWithin(*own));
  EXPECT_FALSE(Player().twoNPCTVSceneRef[0]->ActiveSelf());

  Advance();
  EXPECT_FALSE(own->ActiveInHierarchy());
  EXPECT_EQ(Figure()->AnchoredPosition(), DiaryRoomController::CloseUpPosition());
  Advance();
  EXPECT_EQ(Figure()->AnchoredPosition(), rest);
}

TEST_F(ScenesTest, AnAffinityChangeClearsTheDiaryRoomFlagButTheRoomStillRestores) {
  Open("One\n@scene DAYWEAR diary_room\nMe: Two\n@affinity amy 1\nThree\n@scene DAYWEAR hall_day\nFour");
  const Vec2 rest = Figure()->AnchoredPosition();
  Advance();
  EXPECT_TRUE(DiaryRoomController::isZoomInTriggerd);
  EXPECT_EQ(Advance(), "Three");
  EXPECT_FALSE(DiaryRoomController::isZoomInTriggerd);
  // The flag is already false here while the figure is still in close-up. The way back to rest
  // therefore cannot depend on the flag.
  EXPECT_EQ(Figure()->AnchoredPosition(), DiaryRoomController::CloseUpPosition());
  EXPECT_EQ(Advance(), "Four");
  EXPECT_EQ(Figure()->AnchoredPosition(), rest);
}

TEST_F(ScenesTest, TheCloseViewFollowsTheSpeaker) {
  Open(
      "@switchView close\nOne\n@delayMS 2000\n@switchView Close\nAmy: Two\nSNText: Three\nFour\n@switchView "
      "body\nFive");
  const auto views = Player().GetComponent<SwitchViewController>();
  const Vec2 rest = Figure()->AnchoredPosition();
  // The first command comes before any line and leaves the view at BODY. The later one, spelled
  // with a capital, is the one that works.
  EXPECT_EQ(views->CurrentStatus(), SwitchViewStatus::BODY) << "too early";

  // Amy's line focuses her side, the SNText line keeps that focus, and the line without a speaker
  // moves it to the player.
  for (const std::string_view focused : {"CastRight", "CastRight", "Player"}) {
    const std::string line = Advance();
    EXPECT_EQ(views->CurrentFocus()->Object()->Name(), focused) << line;
  }
  EXPECT_NE(Figure()->AnchoredPosition(), rest);
  Advance();
  EXPECT_FALSE(views->CurrentFocus());
  EXPECT_EQ(Figure()->AnchoredPosition(), rest);
}

TEST_F(ScenesTest, CutScenesHandTheStoryBack) {
  // Set before the script is opened, whose last line prints the name.
  App::Game()->PlayerNameSet(kBook, "Robin");
  Open("One\n@cutscene Missing\n@cutscene Verdict\n@cutscene Intro\nHello {$playername}");
  reader.Next();
  // By now the missing cut scene has been logged and passed over, and the player's object is
  // switched off. The story still has to come back by itself and reach its last line.
  game.Wait(1s);
  EXPECT_TRUE(Logged("EXCEPTION opening CutScene"));
  EXPECT_FALSE(Player().Object()->ActiveSelf());
  EXPECT_EQ(ShownLine(), "Hello Robin");
  EXPECT_TRUE(Logged("Skip Intro Character Creation"));
}

}  // namespace
}  // namespace tidemates
