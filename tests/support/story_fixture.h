// The fixture of a test that plays a script of its own in the real story scene, as an episode of "highward_1".
//
//   TEST_F(StoryTest, Greets) {
//     Open("Amy: Hello");                // follows the start node and a first scene
//     EXPECT_EQ(ShownLine(), "Hello");
//   }
#pragma once

#include <string>

#include "story/player/narrative_canvas.h"
#include "support/app_fixture.h"
#include "support/story_reader.h"

namespace tidemates {

class StoryTest : public AppTest {
 protected:
  static constexpr char kBook[] = "highward_1";

  StoryTest();

  // Puts `script` in the place of the episode's program, and enters it.
  void Open(const std::string& script, int episode = 2);
  // Opens the story scene anew, as a relaunch would, and waits until the story needs the player.
  void Enter(int episode = 2);

  NarrativeCanvas& Player() { return *NarrativeCanvas::GetInstance(); }
  // Once it is written out.
  std::string ShownLine();

  StoryReader reader{game};
};

}  // namespace tidemates
