/*
 * Changes scenes under the loading screen and starts and stops the transition overlay, with
 * repeated calls at awkward moments. The two scenes are mounted from memory. Game time decides
 * what a repeated call meets, such as a load still pending or an overlay already fading.
 */
#include "core/screens/screen_loader.h"
#include "core/screens/transition_fx.h"
#include "engine/ui/image.h"
#include "support/memory_resources.h"
#include "support/screen_fixture.h"

namespace tidemates {
namespace {

class SceneChangeTest : public ScreenTest {
 protected:
  SceneChangeTest() {
    test::MountFiles({{"Scenes/Beach.xml", "<Scene index='8'/>"}, {"Scenes/Pier.xml", "<Scene index='9'/>"}});
  }
};

TEST_F(SceneChangeTest, AManualLoaderCoversTheNewSceneUntilItIsReady) {
  ScreenLoader::Open("Beach", true);
  game.Step(2);
  EXPECT_NE(Scenes::ActiveName(), "Beach");
  game.Wait(5s);
  EXPECT_EQ(Scenes::ActiveName(), "Beach");
  EXPECT_TRUE(IsVisible("Loading*"));
  ScreenLoader::FadeOut();
  ScreenLoader::FadeOut();
  game.Wait(1s);
  EXPECT_FALSE(ScreenLoader::IsOpen());
}

TEST_F(SceneChangeTest, ASecondOpenLoadsAtOnceAndDropsTheFirst) {
  ScreenLoader::Open("Beach", true);
  game.Step(2);
  ScreenLoader::Open("Pier", false);
  game.Step();
  EXPECT_EQ(Scenes::ActiveName(), "Pier");
  // Long enough for Beach to turn up late if its load were still pending.
  game.Wait(2s);
  EXPECT_EQ(Scenes::ActiveName(), "Pier");
  EXPECT_FALSE(Scenes::Find("ScreenLoader"));
}

TEST_F(SceneChangeTest, ATransitionStartedWhileStoppingIsReusedAndOneStopEndsIt) {
  TransitionFX::Start(0);
  const Ref<TransitionFX> overlay = TransitionFX::Find();
  TransitionFX::Stop();
  game.Wait(0.1s);
  TransitionFX::Start(1);
  game.Wait(1s);
  // The overlay from the first start must have survived its interrupted stop, which shows that the
  // second start took it over.
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->GetComponentInChildren<Image>()->GetColor(), Color::Black());
  TransitionFX::Stop();
  game.Wait(0.3s);
  EXPECT_FALSE(Scenes::Find("TransitionFX"));
}

}  // namespace
}  // namespace tidemates
