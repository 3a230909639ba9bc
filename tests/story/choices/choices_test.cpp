#include "core/popups/popup_manager.h"
#include "core/screens/transition_fx.h"
#include "story/choices/drag_villa_plane.h"
#include "story/choices/open_villa_manager.h"
#include "support/story_fixture.h"

namespace tidemates {
namespace {

class PresentedChoicesTest : public StoryTest {
 protected:
  // Opens a choice of `options` that leads to the line "Took N", from 0.
  void Offer(const std::string& command, const std::vector<std::string>& options) {
    std::string script = command + "\n@choice Pick\n";
    for (std::size_t i = 0; i < options.size(); ++i) script += fmt::format("- {}\n    Took {}\n", options[i], i);
    App::Game()->SetGems(20);
    Open(script + "After");
  }

  void LeaveStore() {
    game.Wait(1s);
    if (PopupManager::ShowingPopup()) game.PressKey(Key::Back);
    game.Wait(1s);
  }
};

TEST(MapPanTest, EndsWhereMostPinsAre) {
  using enum DragVillaPlane::Side;
  EXPECT_EQ(DragVillaPlane::BusiestSide({"Right", "right", "left"}), Right);
  EXPECT_EQ(DragVillaPlane::BusiestSide({"left", "left", "right"}), Left);
  EXPECT_EQ(DragVillaPlane::BusiestSide({"left", "center", "right"}), Center);
}

TEST_F(PresentedChoicesTest, TheMapStaysUsableUntilAPinIsPaidFor) {
  Offer("@openVilla day true", {"garden:amy, JUN", "&Stage:theo @pay A", "Stay here"});
  reader.Choose(1);
  LeaveStore();
  EXPECT_FALSE(OpenVillaManager::Find()->IsClosed());

  App::Game()->SetGems(60);
  reader.Choose(1);
  game.TapAt(FindTapPoint("Stay here").value());
  EXPECT_EQ(ShownLine(), "Took 1");
  EXPECT_EQ(App::Game()->Gems(), 35);
  game.Wait(1s);
  EXPECT_FALSE(OpenVillaManager::Find());

  Enter();
  EXPECT_EQ(ShownLine(), "Took 1");
  EXPECT_FALSE(OpenVillaManager::Find());
}

TEST_F(PresentedChoicesTest, APictureIsChargedOnceAndThenOwned) {
  Offer("@graphicButtons Desserts", {"Tart", "Pavlova @pay A", "Tower @pay E"});
  reader.Choose(1);
  game.Tap("@Checkout/Confirm");
  LeaveStore();
  reader.Choose(2);
  game.Tap("@Checkout/Confirm");
  game.TapAt(FindTapPoint("@Checkout/Confirm").value());
  EXPECT_EQ(ShownLine(), "Took 2");
  EXPECT_EQ(App::Game()->Gems(), 10);

  NarrativeCanvas::RuntimeProgress_Delete(NarrativeCanvas::GetAutoSaveNames());
  Enter();
  reader.Choose(2);
  game.Tap("@Select/Confirm");
  EXPECT_EQ(ShownLine(), "Took 2");
  EXPECT_EQ(App::Game()->Gems(), 10);
}

TEST_F(PresentedChoicesTest, OrdinaryButtonsStandInForMissingPictures) {
  for (const char* command : {"@graphicButtons Missing", "@graphicButtons Desserts"}) {
    NarrativeCanvas::RuntimeProgress_Delete(NarrativeCanvas::GetAutoSaveNames());
    Offer(command, {"One", "Two", "Three", "Four @pay E"});
    game.Wait(2s);
    EXPECT_TRUE(IsVisible("10")) << command;
    EXPECT_FALSE(TransitionFX::Find());
    game.Tap("Two");
    EXPECT_EQ(ShownLine(), "Took 1");
  }
}

}  // namespace
}  // namespace tidemates
