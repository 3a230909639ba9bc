/*
 * Checks how scroll views share a pointer with one another and with the button beneath them. The
 * fixture nests a sideways row in a vertical page, and the tests drive both through game's drags,
 * taps and wheel events, then read Scrolled, the normalized position and clicks.
 */
#include "engine/ui/scroll_view.h"

#include "engine/ui/button.h"
#include "support/screen_fixture.h"

namespace tidemates {
namespace {

constexpr Vec2 kMiddle{360, 640};

// A page 400 high with 2000 of content: a button that fills it, and in its first 400 a row that scrolls sideways.
class ScrollViewTest : public ScreenTest {
 protected:
  ScrollViewTest() {
    page = Show(R"(
      <RectMask size="400"><ScrollView content="Content"/>
        <Image name="Content" anchor="top-stretch" height="2000"><Button pressScale="1"/>
          <RectMask name="Row" anchor="top-stretch" height="400">
            <ScrollView content="Cards" horizontal="true" vertical="false"/>
            <Image name="Cards" anchor="left-stretch" width="1400"/>
          </RectMask>
        </Image>
      </RectMask>)")
               ->GetComponent<ScrollView>();
    Get<Button>("Content")->onClick.Subscribe(page, [this] { ++clicks; });
  }

  // Zero at the top and 2000 - 400 = 1600 at the end, while the normalized position runs the other
  // way, from 1 down to 0.
  float Scrolled() const { return page->Content()->AnchoredPosition().y; }

  Ref<ScrollView> page;
  int clicks = 0;
};

TEST_F(ScrollViewTest, ADragGoesToTheViewOfItsDirectionAndClicksNothing) {
  game.Drag(kMiddle, kMiddle + Vec2(-250, 20), 0.2s, 0.5s);
  // The cards can move 1400 - 400 = 1000, and 250 of that is 0.25. The page's drag below covers
  // 160 of 1600, which leaves 0.9.
  EXPECT_NEAR(Get<ScrollView>("Row")->NormalizedPosition().x, 0.25f, 0.02f);
  EXPECT_EQ(Scrolled(), 0);

  game.Drag(kMiddle, kMiddle + Vec2(20, 160), 0.2s, 0.5s);
  game.Wait(1s);
  EXPECT_NEAR(page->NormalizedPosition().y, 0.9f, 0.01f);
  EXPECT_EQ(clicks, 0);

  // Five units are too short for a drag, so the button gets its click.
  game.Drag(kMiddle, kMiddle + Vec2(0, 5));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, AFlingCoastsUntilATapCatchesIt) {
  game.Drag(kMiddle, kMiddle + Vec2(0, 150), 0.1s);
  game.Wait(0.2s);
  EXPECT_GT(Scrolled(), 300);
  const float caught = Scrolled();
  game.TapAt(kMiddle);
  game.Wait(1s);
  EXPECT_EQ(Scrolled(), caught);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollViewTest, AnOverscrollIsStillThereOnReleaseAndThenSpringsBack) {
  float on_release = 0;
  page->Object()->AddComponent<PointerEventReceiver>()->onPointerUp.Subscribe(
      page, [&](const PointerEvent&) { on_release = Scrolled(); });
  game.Drag(kMiddle, kMiddle - Vec2(0, 300));
  // The content follows the finger past its end, but by less than the 300 dragged.
  EXPECT_LT(on_release, -50);
  EXPECT_GT(on_release, -200);

  game.Wait(1.5s);
  EXPECT_EQ(Scrolled(), 0);
  const auto revision = SceneRevision();
  game.Step(3);
  EXPECT_EQ(SceneRevision(), revision);
}

TEST_F(ScrollViewTest, TheWheelAndCodeMoveItWithinItsEnds) {
  Vec2 reported;
  page->onValueChanged.Subscribe(page, [&](Vec2 position) { reported = position; });
  game.Send({.type = PlatformEvent::Type::Wheel, .position = kMiddle, .wheel = {0, -100}});
  game.Wait(1s);
  EXPECT_EQ(Scrolled(), 1600);

  page->SetNormalizedPosition(Axis::Vertical, 0.75f);
  game.Step();
  EXPECT_EQ(Scrolled(), 400);
  EXPECT_EQ(reported.y, 0.75f);

  // Content shorter than the page has no room to scroll, so it returns to the top and reports 1.
  page->Content()->SetSize({400, 100});
  game.Wait(1.5s);
  EXPECT_EQ(Scrolled(), 0);
  EXPECT_EQ(reported.y, 1);
}

}  // namespace
}  // namespace tidemates
