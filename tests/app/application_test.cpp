/*
 * Checks the order in which a component hears of frames, pauses, focus and quitting, and that a
 * data folder serves one game at a time. A witness on the stage appends a word per call, so one
 * string shows both order and repeats.
 */
#include <gmock/gmock.h>

#include "engine/base/preferences.h"
#include "support/screen_fixture.h"

namespace tidemates {
namespace {

using ApplicationTest = ScreenTest;

struct Witness final : Component {
  void Update() override { heard += "frame "; }
  void OnApplicationPause(bool paused) override { heard += paused ? "pause " : "resume "; }
  void OnApplicationFocus(bool focused) override { heard += focused ? "focus " : "blur "; }
  void OnApplicationQuit() override {
    heard += "quit ";
    Prefs::SetInt("savedOnQuit", 1);
  }

  std::string heard;
};

TEST_F(ApplicationTest, NoFrameRunsWhilePausedAndNothingFollowsTheQuit) {
  const Ref<Witness> witness = Stage()->AddComponent<Witness>();
  game.Pause();
  // The repeated pause must add nothing, and neither must the second of waiting.
  game.Pause();
  game.Wait(1s);
  game.Resume();
  game.GetPlatform().Post({PlatformEvent::Type::Quit});
  // Sent after the quit, so the expected text has to end with "quit ".
  game.Pause();
  game.Step();

  EXPECT_EQ(witness->heard, "blur pause resume focus frame quit ");
  // The setting is made inside the quit handler, so finding it in the file shows that preferences
  // are written after that handler has run.
  EXPECT_THAT(ReadFile(game.GetPlatform().Folders().Preferences()).value_or(""), testing::HasSubstr("savedOnQuit"));
}

TEST_F(ApplicationTest, ASecondGameOnTheSameFolderIsRefused) {
  // The fixture's running game already holds this folder, so a second lock must throw.
  EXPECT_THROW(DataFolderLock{game.GetPlatform().Folders()}, std::runtime_error);
}

}  // namespace
}  // namespace tidemates
