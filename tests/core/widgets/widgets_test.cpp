/*
 * Builds small scenes from markup and checks what each widget does to the objects it names. Show()
 * puts the markup on the stage, and Named() and Get<T>() then find objects by their name
 * attribute. Attributes such as panel or scrollView tie a widget to its targets, with "." for the
 * widget's own object. Motion advances through game.Wait, game.Step and played input, so a check
 * placed right after a call sees what the call did at once, and one after a wait sees where the
 * motion led.
 */
#include "core/widgets/animation_switches.h"
#include "core/widgets/autofocus_scroll.h"
#include "core/widgets/custom_input_field.h"
#include "core/widgets/markers.h"
#include "core/widgets/pages.h"
#include "core/widgets/screen_shape.h"
#include "core/widgets/scroll_view_refresher.h"
#include "core/widgets/selection_arrow.h"
#include "core/widgets/slide_panel.h"
#include "core/widgets/spine_loop_anim.h"
#include "core/widgets/spiral_motion.h"
#include "core/widgets/ui_theme.h"
#include "core/widgets/ui_toggle_button.h"
#include "engine/anim/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "support/memory_resources.h"
#include "support/screen_fixture.h"
#include "support/screen_reader.h"

namespace tidemates {
namespace {

class WidgetsTest : public ScreenTest {
 protected:
  // Empty when no such object is on the stage, which tests use to see that one has been destroyed.
  Ref<SceneObject> Named(std::string_view name) { return Stage()->FindDescendant(name); }
};

TEST_F(WidgetsTest, TheSafeAreaIsLiftedOnlyAboveATallBar) {
  const auto panel = Show(R"(<SafeAreaPadding anchor="stretch"/>)");
  // An inset of 50 is used as it is, while 60 is raised to 75. The cases run on the same panel in
  // this order, and -1 leaves it at the 75 of the case before.
  const struct {
    float inset, bottom;
  } cases[] = {{50, 50}, {60, 75}, {-1, 75}};
  for (const auto& [inset, bottom] : cases) {
    panel->GetComponent<SafeAreaPadding>()->Refresh(0, inset, 720, 1000);
    // Anchors are fractions of the screen's height of 1280, so with an inset of 50 the panel spans
    // 50/1280 to 1050/1280.
    EXPECT_FLOAT_EQ(panel->AnchorMin().y, bottom / 1280);
    EXPECT_FLOAT_EQ(panel->AnchorMax().y, (bottom + 1000) / 1280);
  }
}

TEST_F(WidgetsTest, AThemeGivesTheFirstEntryOfAnExactKey) {
  // The image and sound keys appear twice on purpose: the entry listed first has to win. Keys
  // match by case, so "A" finds nothing.
  const auto table = FromJson<ThemeResourceTable>(ParseJson(
      R"({"imageEntries": [{"key": "a", "image": "ui/icons/gem"}, {"key": "a", "image": "ui/icons/ticket"}],
          "soundEntries": [{"key": "a", "sound": "UI_Tap"}, {"key": "a", "sound": "UI_Other"}],
          "fontEntries": [{"key": "title", "font": "Quicksand"}]})"));
  EXPECT_EQ(table.GetImage("a").Name(), "gem");
  EXPECT_FALSE(table.GetImage("A"));
  EXPECT_EQ(table.GetSound("a"), "UI_Tap");
  // Each kind of entry has its own keys: "title" belongs to a font, so no sound answers to it.
  EXPECT_EQ(table.GetSound("title"), std::nullopt);
  EXPECT_EQ(table.GetFont("title"), "Quicksand");
  EXPECT_EQ(table.GetFont("Title"), std::nullopt);
}

TEST_F(WidgetsTest, ASkinnedImageKeepsItsPictureWhenTheThemeLacksItsKey) {
  // The theme only names its active table, which is a second file. Both have to be mounted before
  // Show builds the skinners that read them.
  test::MountFiles({{"Theme.json", R"({"activeResources": "Table"})"},
                    {"Table.json", R"({"imageEntries": [{"key": "coin", "image": "ui/icons/gem"}]})"}});
  Show(R"(<Object>
    <Image name="Known" sprite="ui/icons/ticket"><ImageSkinner theme="Theme" key="coin"/></Image>
    <Image name="Unknown" sprite="ui/icons/ticket"><ImageSkinner theme="Theme" key="other"/></Image></Object>)");
  EXPECT_EQ(Get<Image>("Known")->GetSprite().Name(), "gem");
  EXPECT_EQ(Get<Image>("Unknown")->GetSprite().Name(), "ticket");

  // Puts another picture on the skinned image, so that only a new pass over the scene can bring
  // the gem back.
  Get<Image>("Known")->SetSprite(Get<Image>("Unknown")->GetSprite());
  UITheme::DebugApplyInScene();
  EXPECT_EQ(Get<Image>("Known")->GetSprite().Name(), "gem") << "skinned again";
}

TEST_F(WidgetsTest, ShapeRulesApplyOnlyToTheirOwnScreen) {
  // The test's screen is 9:16, so only the fullHD_916 rules act. The tablet hide rule names no
  // ratio, and its default does not match this screen. The markup gives no distance for the move
  // either, so -195 is the widget's own.
  Show(R"(<Object><Object name="A"/><Object name="B"/><Object name="Moved"/><Object name="Still"/>
    <AspectRatioHide name="Phone" aspectRatio="fullHD_916" hideList="A"/><AspectRatioHide name="Tablet" hideList="B"/>
    <RectUtil name="PhoneMove" aspectRatio="fullHD_916" src="Moved"/>
    <RectUtil name="TabletMove" aspectRatio="iPad_34" src="Still"/></Object>)");
  EXPECT_FALSE(Named("A")->ActiveSelf());
  EXPECT_TRUE(Named("B")->ActiveSelf());
  EXPECT_FLOAT_EQ(Named("Moved")->LocalPosition().y, -195);
  EXPECT_FLOAT_EQ(Named("Still")->LocalPosition().y, 0);
}

TEST_F(WidgetsTest, ALoopThatIsPlayingIsNotStartedAgain) {
  Show(
      R"(<SkeletonGraphic name="Chest" skeleton="prizes/Chest"><SpineLoopAnim LoopAnimation="idle"/></SkeletonGraphic>)");
  const auto loop = Get<SpineLoopAnim>("Chest");
  // The result tells whether an animation was started. "idle" has been playing since the scene was
  // shown, so asking for it again gives false. Asking for another name, even "missing", replaces
  // what counts as playing, so "idle" then starts anew.
  EXPECT_FALSE(loop->PlayAnim("idle"));
  EXPECT_TRUE(loop->PlayAnim("missing"));
  EXPECT_TRUE(loop->PlayAnim("idle"));
}

TEST_F(WidgetsTest, ABlockedToggleReportsThePressAndStays) {
  Show(R"(<Image size="200 80"><Button/><Image name="Knob"/>
    <UIToggleButton button="." barImage="." handleImage="Knob" handleRect="Knob" offDisplacement="-40"
                    onDisplacement="40" Pressed="Toggle" ToggledBlocked="Nudge"/></Image>)");
  const auto toggle = Stage()->GetComponentInChildren<UIToggleButton>();
  // Tapped while disabled, the toggle stays off and its knob stays at the off displacement, -40.
  // The wait gives a wrong slide time to show. Once enabled, the same tap carries the knob to 40.
  toggle->Disable();
  game.Tap("@Knob");
  game.Wait(1s);
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FLOAT_EQ(Named("Knob")->AnchoredPosition().x, -40);
  toggle->Enable();
  game.Tap("@Knob");
  game.Wait(1s);
  EXPECT_FLOAT_EQ(Named("Knob")->AnchoredPosition().x, 40);
}

TEST_F(WidgetsTest, AWarningPulsesAndSwitchesItselfOff) {
  Show(R"(<Object><Image name="Warning"/><CustomInputField name="Field" warningImage="Warning"/></Object>)");
  Get<CustomInputField>("Field")->FeedbackWarning(2);
  // The image has to be clearly visible 0.65 s in and switched off 0.95 s in, without another
  // call.
  game.Wait(0.65s);
  EXPECT_GT(Get<Image>("Warning")->Alpha(), 0.5f);
  game.Wait(0.3s);
  EXPECT_FALSE(Get<Image>("Warning")->Enabled());
}

TEST_F(WidgetsTest, AFlightArcsAndANewOneDropsTheOldCallback) {
  Show(R"(<Object><Object name="From"/><Object name="To" position="200 0"/>
    <CanvasGroup name="Coin"><SpiralMotion startPoint="From" endPoint="To" canvasGroup="." arcHeight="50"/></CanvasGroup>
  </Object>)");
  std::string done;
  Get<SpiralMotion>("Coin")->PlayAnimation([&] { done += "first"; });
  // One second in, the coin is at the full height of its arc, 50, but already 175 of the 200
  // across, so the arc is not symmetric.
  game.Wait(1s);
  EXPECT_NEAR(Named("Coin")->LocalPosition().x, 175, 3);
  EXPECT_NEAR(Named("Coin")->LocalPosition().y, 50, 1);
  // Starts again in mid-flight. The first callback must not run even late, or `done` would hold
  // both words. At the end the coin has faded out.
  Get<SpiralMotion>("Coin")->PlayAnimation([&] { done += "second"; });
  game.Wait(3s);
  EXPECT_EQ(done, "second");
  EXPECT_EQ(Get<CanvasGroup>("Coin")->Alpha(), 0);
}

TEST_F(WidgetsTest, IdleMotionsKeepTheirPace) {
  Show(R"(<Object><Image name="Pulse"><OpacityFluctuator/></Image><ConstantRotator name="Turn"/>
    <UIRotate name="Spin" rotationDuration="4" pulseRotation="false"/><Autodestroy name="Brief" lifeTime="2"/></Object>)");
  // Three seconds at each pace: the rotator turns 30 degrees a second by default, which makes 90;
  // the spin takes 4 s for a full turn, which makes 270; the object with a lifetime of 2 s is
  // gone.
  game.Wait(3s);
  EXPECT_NEAR(Get<Image>("Pulse")->Alpha(), 0.5f, 0.05f);
  EXPECT_NEAR(Named("Turn")->Rotation(), 90, 2);
  EXPECT_NEAR(Named("Spin")->Rotation(), 270, 6);
  EXPECT_FALSE(Named("Brief"));
}

TEST_F(WidgetsTest, FollowersTakeTheirPlaceFromAnotherObject) {
  Show(R"(<Object><Camera name="Lead" position="100 40"/>
    <Parallax name="Far" root="Lead" parallaxScale="0.5 0" offset="0 7" zero="20 0"/>
    <UtilFaceCamera name="Sign" lookCamera="Lead" distance="100"/><Object name="Moved"/>
    <AspectRatioSelector name="Phone" src="Lead" dst="Moved"/>
    <AspectRatioSelector name="Tablet" aspectRatio="iPad_34" src="Far" dst="Moved"/></Object>)");
  game.Wait(0.1s);
  // Each axis is the lead's distance from `zero`, scaled, plus `offset`: x is (100 - 20) * 0.5 + 0
  // = 40 and y is (40 - 0) * 0 + 7 = 7.
  EXPECT_EQ(Named("Far")->LocalPosition(), Vec2(40, 7));
  EXPECT_NEAR(Named("Sign")->Scale().x, 0.707f, 0.01f);
  // Both selectors write to the same object, the tablet's last. Had it acted on this screen, the
  // place would be that of Far, (40, 7), and not that of Lead.
  for (const char* selector : {"Phone", "Tablet"}) Get<AspectRatioSelector>(selector)->Apply();
  EXPECT_EQ(Named("Moved")->AnchoredPosition(), Vec2(100, 40));
}

TEST_F(WidgetsTest, SwitchesReachTheObjectsTheyName) {
  Show(R"(<Object><Animator name="Target"/><AnimationControl name="Control" targetObject="Target"/>
    <Object name="Hammer"/><PowerupButtons name="Buttons" counterHammer="Hammer"/>
    <ReferencesMigrated tutorialHammer="Hammer"/></Object>)");
  // The control stops the animator of the object it names, not one of its own.
  Get<AnimationControl>("Control")->DisableAnimation();
  EXPECT_FALSE(Get<Animator>("Target")->Enabled());
  Get<PowerupButtons>("Buttons")->HideCounters();
  // Both components point at the same Hammer, so the item looked up through Instance shows what
  // the buttons hid. An unknown key gives an empty reference.
  EXPECT_FALSE(ReferencesMigrated::Instance->GetItem(ReferencesMigrated::BTN_HAMMER)->ActiveSelf());
  EXPECT_FALSE(ReferencesMigrated::Instance->GetItem("unknown"));
}

TEST_F(WidgetsTest, TheArrowBobsInRealTime) {
  const auto arrow = Show("<SelectionArrow/>");
  // Game time runs twice as fast while the loop measures real time. An arrow that followed the
  // scale would be through a whole swing by the loop's end, not half of one.
  Time::SetScale(2);
  float peak = 0;
  // Half a swing.
  for (const Seconds end = Time::Realtime() + 0.28s; Time::Realtime() < end; game.Step()) {
    EXPECT_GE(arrow->LocalPosition().y, 0);
    peak = std::max(peak, arrow->LocalPosition().y);
  }
  EXPECT_NEAR(peak, 5, 0.1f);
}

TEST_F(WidgetsTest, AnArrowTurnedOnItsSideBobsAcrossBesideItsNewParent) {
  Show(R"(<Object><Object name="Row" size="400 100"><Object name="Item" size="100 100"/></Object>
    <SelectionArrow name="Arrow"/></Object>)");
  const auto arrow = Get<SelectionArrow>("Arrow");
  const Ref<SceneObject> object = arrow->Object();
  // Horizontal movement turns the arrow by 90 degrees and puts it beside the row that holds its
  // new parent. The row is 400 wide with Item at its centre, so its left edge is at -200.
  arrow->reParent(Named("Item"), SelectionArrow::AxisMovement::Horizontal);
  EXPECT_EQ(object->Parent(), Named("Item"));
  EXPECT_FLOAT_EQ(object->LocalPosition().x, -200) << "at the left edge of the row";
  EXPECT_FLOAT_EQ(object->Rotation(), 90);
  // Measures the swing as a distance from -200, whichever way it goes. In each of the 60 frames y
  // has to stay 0, so the whole movement is sideways.
  float widest = 0;
  for (int frame = 0; frame < 60; ++frame, game.Step()) {
    EXPECT_FLOAT_EQ(object->LocalPosition().y, 0);
    widest = std::max(widest, std::abs(object->LocalPosition().x + 200));
  }
  EXPECT_GT(widest, 1);

  // The last two arguments are the resting place. It is checked before a frame passes, as the
  // bobbing would move y away from 20.
  arrow->reParent(Named("Row"), SelectionArrow::AxisMovement::Vertical, 10, 20);
  EXPECT_EQ(object->Parent(), Named("Row"));
  EXPECT_FLOAT_EQ(object->LocalPosition().x, 10);
  EXPECT_FLOAT_EQ(object->LocalPosition().y, 20);
}

TEST_F(WidgetsTest, PagesShowOneAtATime) {
  // Index 7 is beyond the two children, so neither page is shown at first.
  Show(R"(<IsolateChildObject targetChildIndex="7"><Image name="First"/>
    <Image name="Last"><CanvasGroup/><UITabContent/><UITabContentAnimator enterDisplacement="300 0"/></Image>
  </IsolateChildObject>)");
  game.Step();
  EXPECT_FALSE(IsVisible("@First"));
  EXPECT_FALSE(IsVisible("@Last"));
  Get<UITabContent>("Last")->Select();
  // Selecting puts the page at its enterDisplacement at once; the slide to 0 takes the following
  // frames.
  EXPECT_EQ(Named("Last")->AnchoredPosition().x, 300);
  game.Wait(1s);
  EXPECT_TRUE(IsVisible("@Last"));
  EXPECT_EQ(Named("Last")->AnchoredPosition().x, 0);
}

TEST_F(WidgetsTest, AToggledSlideJumpsToItsOwnStart) {
  const auto panel = Show(R"(<SlidePanel panel="." startPosition="-100 0" endPosition="100 0"/>)");
  panel->GetComponent<SlidePanel>()->TogglePanel();
  game.Wait(0.3s);
  // Interrupts the first slide on its way from -100 to 100. The way back does not go on from where
  // the panel is: it jumps to 100, the start of that way, and then runs to -100.
  panel->GetComponent<SlidePanel>()->TogglePanel();
  EXPECT_EQ(panel->AnchoredPosition().x, 100);
  game.Wait(2s);
  EXPECT_EQ(panel->AnchoredPosition().x, -100);
}

TEST_F(WidgetsTest, FocusScrollsAnEntryIntoView) {
  Show(R"(<ScrollView content="Row" horizontal="true" vertical="false" size="200 100"><AutofocusScroll scrollView="."/>
    <Object name="Row" anchor="left" size="2000 100"><Object name="Amy" anchor="left" pivot="0.5" position="700 0"/></Object>
  </ScrollView>)");
  // The name is found without regard to case. The row moves left by the entry's own position, 700,
  // which its width of 2000 in a view of 200 leaves room for.
  Stage()->GetComponentInChildren<AutofocusScroll>()->Focus("AMY");
  game.Wait(1s);
  EXPECT_NEAR(Named("Row")->AnchoredPosition().x, -700, 0.5f);
}

TEST_F(WidgetsTest, ABackdropFollowsOnlyTheFirstStretchOfAList) {
  Show(R"(<Object anchor="stretch"><Object name="Backdrop">
      <ScrollParallax scrollView="List" contentToFollow="Content" minMaxPosition="70 10" minMaxContentPos="0 600"/></Object>
    <Use template="ui/ScrollList" name="List" anchor="stretch"><Image name="Row" height="4000"/></Use>
  </Object>)");
  // Drags the list and returns where the content rests after a second. That need not equal the
  // distance dragged, so the checks use the returned value.
  const auto scroll_by = [&](float distance) {
    game.Drag({360, 400}, {360, 400 + distance}, 0.3s, 0.3s);
    game.Wait(1s);
    return Named("Content")->AnchoredPosition().y;
  };
  const float scrolled = scroll_by(300);
  ASSERT_GT(scrolled, 200);
  // The backdrop goes from 70 to 10 while the content goes from 0 to 600, a tenth of its pace: at
  // 300 it would stand at 40. Past 600 it stays at 10. The assertions on the scroll keep these
  // checks from passing on a list that hardly moved.
  EXPECT_NEAR(Named("Backdrop")->AnchoredPosition().y, 70 - scrolled / 10, 0.1f);
  ASSERT_GT(scroll_by(700), 600);
  EXPECT_FLOAT_EQ(Named("Backdrop")->AnchoredPosition().y, 10);
}

TEST_F(WidgetsTest, OnlyAPullThatShowsTheMarkerRefreshes) {
  const auto list = Show(R"(<Use template="ui/ScrollList">
    <ScrollViewRefresher viewport="Viewport" pullDownMarker="Marker" scroller="."/>
    <Object name="Marker" style="floating" anchor="top" size="40" position="0 120"/>
    <Image name="Row" height="2000"><Button/></Image>
  </Use>)");
  int refreshes = 0;
  list->GetComponent<ScrollViewRefresher>()->onPullDownRefresh.Subscribe(list, [&] { ++refreshes; });
  // The marker waits 120 above the list's top, so a pull of 50 does not bring it into the viewport
  // and letting go refreshes nothing. The pull of 700 does, and its refresh has come by the end of
  // the drag, without a wait.
  game.Drag({360, 1000}, {360, 950}, 0.3s, 0.2s);
  game.Wait(1s);
  EXPECT_EQ(refreshes, 0);
  game.Drag({360, 1000}, {360, 300}, 0.3s, 0.2s);
  EXPECT_EQ(refreshes, 1);
}

}  // namespace
}  // namespace tidemates
