/*
 * Plays small scripts whose choices are shown on a map or as pictures, then checks framing,
 * payment and fallback. The fixture's Offer writes the script, sets the gems and opens it; the
 * tests then act through the reader or through taps and read back the shown line and the gem
 * count. Two plain tests check the map's panning arithmetic without opening a story.
 */
#include "core/popups/popup_manager.h"
#include "core/screens/transition_fx.h"
#include "engine/ui/canvas.h"
#include "engine/ui/safe_area.h"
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
    // The indented line belongs to its option, so the line shown after a choice names the index
    // that was taken. An option's text goes in whole, so it can carry a price such as "@pay A".
    for (std::size_t i = 0; i < options.size(); ++i) script += fmt::format("- {}\n    Took {}\n", options[i], i);
    // 20 gems cover the 10 of "@pay E" but not the 25 of "@pay A", so a test can try both
    // outcomes.
    App::Game()->SetGems(20);
    Open(script + "After");
  }

  // An unaffordable choice may open a popup after a moment. The waits let it appear and close, so
  // that the next tap reaches the choice again.
  void LeaveStore() {
    game.Wait(1s);
    if (PopupManager::ShowingPopup()) game.PressKey(Key::Back);
    game.Wait(1s);
  }

  // Whether the name on the pin of a place lies whole on the screen.
  static bool NameInView(std::string_view place) {
    const Rect name = ScreenRect(*OpenVillaManager::Find()->Object()->FindDescendant(place)->FindDescendant("Name"));
    return name.min.x >= 0 && name.max.x <= ScreenSize().x;
  }
};

// Side names match in either case, and a tie of one pin on each side gives Center.
TEST(MapPanTest, EndsWhereMostPinsAre) {
  using enum DragVillaPlane::Side;
  EXPECT_EQ(DragVillaPlane::BusiestSide({"Right", "right", "left"}), Right);
  EXPECT_EQ(DragVillaPlane::BusiestSide({"left", "left", "right"}), Left);
  EXPECT_EQ(DragVillaPlane::BusiestSide({"left", "center", "right"}), Center);
}

TEST(MapPanTest, RestsWhereThePinsShow) {
  using Span = DragVillaPlane::Span;
  constexpr float kHalfView = 344, kLimit = 325;
  const Span left{-480, -230}, middle{-120, 120}, right{240, 480}, paid_right{.left = 240, .right = 480, .paid = true};
  const struct {
    std::vector<Span> pins;
    float preferred, rest;
  } cases[] = {
      {{}, 400, kLimit},                        // nothing to frame: the side it was going to
      {{middle, {130, 300}}, 0, 0},             // all in view where it was going to rest
      {{middle, right}, 0, -136},               // moved the least that shows them all
      {{left, middle, right}, 0, 136},          // too wide: a pair shows, the first of two as near
      {{left, middle, paid_right}, -300, 136},  // and a paid pin gives way to a free one
      {{{-900, -700}, middle}, 0, 0},           // a pin past the limit is left to the drag
  };
  // A pin shows when its span plus the offset lies within -344 to 344. For the pins ending at 480,
  // 480 - 136 = 344, hence -136. The pin from -900 would need an offset of 556, beyond the limit
  // of 325, so it does not count.
  for (const auto& [pins, preferred, rest] : cases) {
    EXPECT_FLOAT_EQ(DragVillaPlane::RestingOffset(pins, kHalfView, kLimit, preferred), rest)
        << pins.size() << " pins, going to " << preferred;
  }
}

TEST_F(PresentedChoicesTest, TheMapFramesItsFreePinsAndTipsToDragForTheRest) {
  Offer("@openVilla day", {"Stage:marisol,dorian,priya @pay A", "House:amy", "Garden:theo"});
  game.Wait(6s);
  EXPECT_TRUE(NameInView("Garden"));
  EXPECT_TRUE(NameInView("House"));
  EXPECT_FALSE(NameInView("Stage"));
  EXPECT_TRUE(IsVisible("Drag to look around"));
  EXPECT_TRUE(IsVisible("@DragTip/Right"));
  EXPECT_FALSE(IsVisible("@DragTip/Left"));

  // Dragging the finger left by 500 brings the right side of the map into view, so the tip changes
  // sides.
  game.Drag({600, 900}, {100, 900});
  game.Wait(2s);
  EXPECT_TRUE(NameInView("Stage"));
  EXPECT_TRUE(IsVisible("@DragTip/Left"));
  EXPECT_FALSE(IsVisible("@DragTip/Right"));
}

TEST_F(PresentedChoicesTest, AMapWhosePinsFitShowsThemWithoutATip) {
  Offer("@openVilla day", {"House:amy", "Stage:theo"});
  game.Wait(6s);
  EXPECT_TRUE(NameInView("House"));
  EXPECT_TRUE(NameInView("Stage"));
  EXPECT_FALSE(IsVisible("Drag to look around"));
}

TEST_F(PresentedChoicesTest, TheMapStaysUsableUntilAPinIsPaidFor) {
  Offer("@openVilla day true", {"garden:amy, JUN", "&Stage:theo @pay A", "Stay here"});
  // At 25 gems this pin is too dear for the 20 in hand, and the map must stay open for another
  // try.
  reader.Choose(1);
  LeaveStore();
  EXPECT_FALSE(OpenVillaManager::Find()->IsClosed());

  App::Game()->SetGems(60);
  reader.Choose(1);
  // The payment has gone through, yet the other pin can still be tapped. That tap must change
  // nothing: the line stays "Took 1" and 60 - 25 leaves 35.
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
  // A second tap on the same button must not charge again: 20 - 10 leaves 10.
  game.TapAt(FindTapPoint("@Checkout/Confirm").value());
  EXPECT_EQ(ShownLine(), "Took 2");
  EXPECT_EQ(App::Game()->Gems(), 10);

  // Without the autosave the episode starts over and offers the choice again. The purchase
  // outlives it, so the picture is now confirmed through Select instead of Checkout.
  NarrativeCanvas::RuntimeProgress_Delete(NarrativeCanvas::GetAutoSaveNames());
  Enter();
  reader.Choose(2);
  game.Tap("@Select/Confirm");
  EXPECT_EQ(ShownLine(), "Took 2");
  EXPECT_EQ(App::Game()->Gems(), 10);
}

TEST_F(PresentedChoicesTest, OrdinaryButtonsStandInForMissingPictures) {
  for (const char* command : {"@graphicButtons Missing", "@graphicButtons Desserts"}) {
    // The first round's autosave would otherwise carry the second round past its choice.
    NarrativeCanvas::RuntimeProgress_Delete(NarrativeCanvas::GetAutoSaveNames());
    // Four options are offered for both names, though Desserts showed its pictures for three in
    // the test above.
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
