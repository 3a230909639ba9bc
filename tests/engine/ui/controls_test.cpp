/*
 * Drives buttons, toggles, sliders, dropdowns and text fields through simulated pointer, key and
 * text input, and checks what they report and show. Controls are built from markup and placed at
 * the middle of the screen unless they say otherwise, so taps can aim there or look for a text or
 * an object name. Most tests also cover an awkward moment, such as a pause, a covered control or a
 * control that is destroyed while in use.
 */
#include <gmock/gmock.h>

#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_field.h"
#include "engine/ui/toggle.h"
#include "support/screen_fixture.h"

namespace tidemates {
namespace {

using testing::ElementsAre;
using enum PlatformEvent::Type;

constexpr Vec2 kMiddle{360, 640};

class ControlsTest : public ScreenTest {
 protected:
  template <class Value>
  std::vector<Value>& Record(Event<Value>& event) {
    // The subscription shares ownership of the list, so the returned reference stays valid for as
    // long as the event keeps that handler.
    auto values = std::make_shared<std::vector<Value>>();
    event.Subscribe(Stage(), [values](Value value) { values->push_back(value); });
    return *values;
  }

  Ref<Button> ShowButton() {
    Show(
        R"(<CanvasGroup><Image name="Go" size="200"><Button/><Label name="Text" text="Go on"/></Image></CanvasGroup>)");
    Get<Button>("Go")->onClick.Subscribe(Stage(), [this] { ++clicks; });
    return Get<Button>("Go");
  }

  int clicks = 0;
};

TEST_F(ControlsTest, AButtonClicksOnlyWhenReleasedOverItAndAllowed) {
  const Ref<Button> button = ShowButton();
  // With time standing still, the button must still answer a tap.
  Time::SetScale(0);
  game.Tap("Go on");
  EXPECT_EQ(clicks, 1);

  // The button is 200 wide, so a release 300 to the right of its middle lies outside and does not
  // click.
  game.Drag(kMiddle, kMiddle + Vec2(300, 0));
  game.Send({PointerDown, kMiddle});
  // Leaving the app gives up the press, so the finger lifted after the return is no click.
  game.Pause();
  game.Resume();
  EXPECT_FALSE(button->IsPressed());
  game.Send({PointerUp, kMiddle});

  button->SetInteractable(false);
  game.Tap("Go on");
  button->SetInteractable(true);
  button->GetComponentInParent<CanvasGroup>()->SetInteractable(false);
  game.Tap("Go on");
  button->GetComponentInParent<CanvasGroup>()->SetInteractable(true);

  // A clear image still catches the pointer. Looking for the covered label fails, and a tap at the
  // same place reaches the cover, so the count stays at 1.
  Show(R"(<Image anchor="stretch" color="clear"/>)");
  EXPECT_THROW(game.Tap("Go on"), std::runtime_error);
  game.TapAt(kMiddle);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, APressGivesBackTheScaleThatOthersSetMeanwhile) {
  const Ref<SceneObject> object = ShowButton()->Object();
  game.Send({PointerDown, kMiddle});
  game.Wait(0.3s);
  EXPECT_LT(object->Scale().x, 1);
  // Set while the button is still shrunk by the press. The release must lead back to this scale,
  // not to the one the button had when the press began.
  object->SetScale(2);
  game.Send({PointerUp, kMiddle});
  game.Wait(0.5s);
  EXPECT_EQ(object->Scale(), Vec2(2));
}

TEST_F(ControlsTest, AButtonMayBeDestroyedWhilePressedOrByItsOwnClick) {
  const Ref<Button> first = ShowButton();
  game.Send({PointerDown, kMiddle});
  Destroy(first->Object());
  // Destroy needs a step to take effect; the release that follows then has no button to go to.
  game.Step();
  game.Send({PointerUp, kMiddle});
  EXPECT_EQ(clicks, 0);

  const Ref<Button> second = ShowButton();
  // The button goes away inside its own click event, before the tap is over.
  second->onClick.Subscribe(second, [&] { DestroyImmediate(second->Object()); });
  game.TapAt(kMiddle);
  EXPECT_FALSE(second);
}

TEST_F(ControlsTest, AGroupKeepsOneToggleOn) {
  Show(R"(<ToggleGroup>
            <Image name="A" position="-100 0"><Toggle group=".." isOn="true"/></Image>
            <Image name="B" position="100 0"><Toggle group=".." onValueChanged="Page.SetActive"/></Image>
            <Image name="Page" position="0 300" active="false"/>
          </ToggleGroup>)");
  const auto& changes = Record(Get<Toggle>("A")->onValueChanged);
  game.Tap("@B");
  // A second tap on the toggle that is on leaves it on, so the page stays visible and the other
  // toggle reports nothing new.
  game.Tap("@B");
  EXPECT_TRUE(IsVisible("@Page"));
  Get<Toggle>("A")->SetIsOn(true);
  // Turning one toggle on turns the other off, whose binding passes false on to SetActive. The
  // list therefore has one change from the taps and one from here.
  EXPECT_FALSE(IsVisible("@Page"));
  EXPECT_THAT(changes, ElementsAre(false, true));
}

TEST_F(ControlsTest, ASliderFollowsTheFingerAndABarLetsItThrough) {
  ShowButton();
  Show(R"(<Image size="400 40"><Slider fill="Done" value="0.25"/><Image name="Done" anchor="stretch"/></Image>)")
      ->SetParent(Get<Button>("Go")->Object());
  // This slider has no handle, so it serves as a bar and the tap reaches the button behind it. A
  // quarter of 400 gives the fill its width of 100.
  game.TapAt(kMiddle);
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(Stage()->FindDescendant("Done")->Size().x, 100);

  const auto slider = Show(R"(<Image size="400 40"><Slider handle="Knob" maxValue="10" wholeNumbers="true"/>
                              <Image name="Knob"/></Image>)")
                          ->GetComponent<Slider>();
  // The slider runs from -200 to 200 about the middle, so 85 lies at 285 / 400 of it. That is
  // 7.125 out of 10, rounded to 7.
  game.TapAt(kMiddle + Vec2(85, 0));
  EXPECT_EQ(slider->Value(), 7);
  // The finger ends beyond the right end and well off the bar. The slider keeps following it, and
  // the value stops at the maximum.
  game.Drag(kMiddle, kMiddle + Vec2(300, 200));
  EXPECT_EQ(slider->Value(), 10);
}

TEST_F(ControlsTest, ADropdownOpensAboveMasksAndReportsChanges) {
  const auto holder = Show(R"(
    <RectMask anchor="bottom" size="400 88">
      <Image name="Volume" anchor="stretch"><Dropdown caption="Caption" options="One, Two, Three"/>
        <Label name="Caption" anchor="stretch"/>
      </Image>
    </RectMask>)");
  const auto dropdown = Get<Dropdown>("Volume");
  const auto& changes = Record(dropdown->onValueChanged);
  game.Tap("One");
  // The list reaches outside the 88-high mask, yet its options can be tapped. Afterwards the
  // caption is the one text left, so the list has closed.
  game.Tap("Three");
  EXPECT_THAT(VisibleTexts(), ElementsAre("Three"));

  game.Tap("Three");
  // A tap elsewhere closes the list without a choice, so it adds nothing to the changes.
  game.TapAt({10, 1200});
  EXPECT_FALSE(dropdown->IsOpen());

  // A value below the range becomes 0, the first option, and is reported like a choice by hand.
  dropdown->SetValue(-4);
  EXPECT_THAT(changes, ElementsAre(2, 0));

  game.Tap("One");
  // The open list must go together with the dropdown, although it is drawn outside the dropdown's
  // mask.
  Destroy(holder);
  game.Step(2);
  EXPECT_THAT(VisibleTexts(), ElementsAre());
}

constexpr char kField[] = R"(
  <Image size="200 88"><TextField label="Text" placeholder="Hint" caret="Caret" characterLimit="6"/>
    <Label name="Hint" text="Name"/>
    <Label name="Text" anchor="stretch" align="left" wrap="false"><Image name="Caret" size="3 40"/></Label>
  </Image>)";

TEST_F(ControlsTest, ATextFieldEditsWholeCharactersWithinItsLimit) {
  const auto field = Show(kField)->GetComponent<TextField>();
  game.Tap("Name");
  game.Type("Zoë\n\xff👍🏽<b>");
  // The newline and the broken byte are dropped. The limit of 6 counts code points: three letters,
  // two for the thumb with its skin tone, and the bracket. The "b>" no longer fits.
  EXPECT_THAT(VisibleTexts(), ElementsAre("Zoë👍🏽<"));

  game.PressKey(Key::Left);
  // Backspace removes the thumb and its skin tone together, leaving "Zoë<". Delete at the start
  // then leaves "oë<", which has room for three more, so just "Chl" of the clipboard goes in.
  game.PressKey(Key::Backspace);
  game.PressKey(Key::Home);
  game.PressKey(Key::Delete);
  game.GetPlatform().SetClipboard("Chloe");
  game.PressKey(Key::Paste);
  EXPECT_EQ(field->Text(), "Chloë<");

  field->SetText("");
  EXPECT_TRUE(IsVisible("Name"));
}

TEST_F(ControlsTest, AFocusedFieldKeepsTheKeysToItself) {
  const auto field = Show(kField)->GetComponent<TextField>();
  field->Focus();
  game.Send({.type = KeyDown, .key = Key::Space});
  EXPECT_FALSE(Input::KeyPressed(Key::Space));
  // The back key ends the editing and is used up by that, so the rest of the game does not see it
  // held.
  game.Send({.type = KeyDown, .key = Key::Back});
  EXPECT_FALSE(Input::KeyHeld(Key::Back));
  EXPECT_FALSE(field->IsFocused());

  field->Focus();
  game.TapAt({5, 5});
  EXPECT_FALSE(field->IsFocused());
  field->Focus();
  Destroy(field->Object());
  game.Step();
  // A field destroyed while focused must also end the platform's text input. After that the same
  // key reaches the game again.
  EXPECT_FALSE(game.GetPlatform().TakesText());
  game.Send({.type = KeyDown, .key = Key::Space});
  EXPECT_TRUE(Input::KeyPressed(Key::Space));
}

}  // namespace
}  // namespace tidemates
