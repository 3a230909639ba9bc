// The fixture of a test that needs a screen: the headless game in an empty data folder, with no scene open.
//
//   TEST_F(ScreenTest, ClosesOnTap) {
//     Show(R"(<Use template="ui/Button" name="Close"/>)");
//     game.Tap("@Close");
//     EXPECT_FALSE(IsVisible("@Close"));
//   }
//
// The test fails if anything throws uncaught. The engine's state is not reset, so each test needs its own process,
// which CTest gives it.
#pragma once

#include <gtest/gtest.h>

#include "engine/scene/scenes.h"
#include "engine/scene/templates.h"
#include "support/headless_game.h"
#include "support/screen_reader.h"
#include "support/temp_folder.h"

namespace tidemates {

class ScreenTest : public testing::Test {
 protected:
  // The data folder of `options` is replaced by a temporary one.
  explicit ScreenTest(Options options = {});
  ~ScreenTest() override;

  // A canvas that fills the screen, on which one unit is one pixel at the default size.
  Ref<SceneObject> Stage();
  // Both put the object on the stage and run a frame. `xml` is the text of a template.
  Ref<SceneObject> Show(std::string_view xml);
  Ref<SceneObject> ShowTemplate(std::string_view path);

  // The component of the object with that name on the stage. Throws when there is no such object.
  template <class T>
  Ref<T> Get(std::string_view name) {
    return Stage()->FindDescendant(name)->GetComponent<T>();
  }

  TempFolder folder;
  HeadlessGame game;
  int expected_uncaught_errors = 0;

 private:
  Ref<SceneObject> stage_;
  int snippets_ = 0;
};

}  // namespace tidemates
