/*
 * Plays through the popup stack as a user would: popups are shown, game time carries them through
 * entry and exit, and keys, taps or direct calls close them. Two lists in the fixture collect the
 * results: the callbacks in the order they ran, and the manager's events about popups being on
 * screen. The waits matter, because a popup that is still entering or leaving reacts differently
 * from one at rest. The paid questions also use the gem balance of the game state.
 */
#include <gmock/gmock.h>

#include "core/app/app.h"
#include "core/app/runner.h"
#include "core/app/signals.h"
#include "core/popups/popup_alert.h"
#include "core/popups/popup_bad_connection.h"
#include "core/popups/popup_button.h"
#include "core/popups/popup_exit_game.h"
#include "core/popups/popup_info.h"
#include "core/popups/popup_manager.h"
#include "core/popups/popup_question.h"
#include "core/popups/popup_quit_game.h"
#include "core/popups/popup_settings.h"
#include "core/popups/popup_spinner.h"
#include "core/state/game.h"
#include "online/backend/firebase_manager.h"
#include "online/inbox/inbox.h"
#include "support/screen_fixture.h"

namespace tidemates {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PopupTest : public ScreenTest {
 protected:
  PopupTest() {
    App::Startup();
    PopupManager::Initialize();
    manager = PopupManager::Instance();
    manager->OnShowingPopups.Subscribe(manager, [this](bool shown) { showing.push_back(shown); });
  }

  // The returned action writes to this fixture's list through the captured pointer, so it must not
  // run after the fixture is gone.
  Action Note(std::string what) {
    return [this, what] { heard.push_back(what); };
  }
  Ref<Popup> Inform(const std::string& title) { return PopupInfo::ShowLiteral(title, "Body", Note("closed " + title)); }
  // The balance is changed by the difference: with 50 gems and a target of 1600, 1550 are added.
  void SetGems(int gems) { App::Game()->GemsAdd(gems - App::Game()->Gems(), "test"); }

  Ref<PopupManager> manager;
  std::vector<bool> showing;
  std::vector<std::string> heard;
};

TEST_F(PopupTest, ACoveredPopupComesBackAndCallbacksRunBeforeTheExit) {
  const Ref<Popup> first = Inform("First");
  game.Wait(0.5s);
  const Ref<Popup> second = Inform("Second");
  game.PressKey(Key::Back);
  EXPECT_THAT(heard, IsEmpty()) << "the back key waits for the entry to end";
  game.Wait(0.5s);
  EXPECT_FALSE(first->Object()->ActiveSelf());

  // Both presses together close one popup, so the early press was dropped and not kept for later.
  game.PressKey(Key::Back);
  EXPECT_THAT(heard, ElementsAre("closed Second"));
  EXPECT_EQ(second->state, Popup::State::AnimatingOut);
  game.Wait(0.5s);
  EXPECT_FALSE(second);
  EXPECT_EQ(first->state, Popup::State::Idle);

  game.TapAt({20, 20});
  EXPECT_FALSE(PopupManager::ShowingPopup());
  // The two queries part during the exit: no popup counts as showing from the moment it starts to
  // leave, but the manager reports popups until the exit has ended.
  EXPECT_TRUE(manager->IsShowingPopups());
  game.Wait(0.5s);
  // Two popups were shown and closed, yet there is one event for each end of the whole run, none
  // for the change between them.
  EXPECT_THAT(showing, ElementsAre(true, false));
}

TEST_F(PopupTest, APopupDuringTheFadeOutKeepsTheBackground) {
  const Ref<Popup> first = Inform("First");
  game.Wait(0.1s);
  // A popup whose entry is cut short needs only as long to leave as it had been entering, here
  // about 0.1 s. The tolerance leaves room for whole frames.
  EXPECT_NEAR(first->ExitTime().count(), 0.1, 0.04);
  manager->Done(first);
  // Two frames start the fade-out without finishing it, so the next popup arrives in the middle.
  game.Step(2);
  Inform("Second");
  game.Wait(1s);
  EXPECT_TRUE(manager->IsShowingPopups());
  EXPECT_THAT(showing, ElementsAre(true));
}

TEST_F(PopupTest, TheBackgroundLiesJustBehindTheFrontPopup) {
  std::vector<Ref<Popup>> stack;
  const auto behind_front = [&] {
    return manager->Object()->Child(stack.back()->Object()->SiblingIndex() - 1)->Name();
  };
  for (int i = 0; i < 3; ++i) {
    stack.push_back(PopupManager::CreatePopupFromName("PopupInfo"));
    // Set before the popup is shown, so that the ones below are not put away; the first is still
    // idle at the end.
    stack.back()->showOverPrevious = true;
    manager->Show(stack.back());
    EXPECT_EQ(behind_front(), "Background");
  }
  manager->Done(stack.back());
  // The removed popup has to leave the list as well, because the lookup takes the last entry as
  // the front one.
  stack.pop_back();
  game.Wait(0.5s);
  EXPECT_EQ(behind_front(), "Background");
  EXPECT_EQ(stack.front()->state, Popup::State::Idle);
}

TEST_F(PopupTest, AMessageRunsOnlyOneOfItsActions) {
  PopupInfo::ShowLiteral("Title", "Hello {0}", Note("close"), "Amy", {}, Note("ok"));
  game.Wait(0.5s);
  EXPECT_TRUE(IsVisible("Hello Amy"));
  game.Tap("@Ok");
  game.Wait(0.5s);
  // This message has no action of its own for Ok, so the same button falls back to the close
  // action.
  Inform("Plain");
  game.Tap("@Ok");
  EXPECT_THAT(heard, ElementsAre("ok", "closed Plain"));
}

// The content check holds the templates' buttons to what their popups answer; one whose id code sets is held at the
// tap.
TEST_F(PopupTest, ATapThatNoHandlerAnswersIsAnError) {
  // The listener stays registered after the test body returns, so it shares ownership of the list
  // it writes to.
  const auto errors = std::make_shared<std::vector<std::string>>();
  Log::AddListener([errors](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors->emplace_back(line);
  });
  Inform("Plain");
  game.Wait(0.5s);
  const auto ok = manager->FrontPopup()->Object()->FindDescendant("Ok")->GetComponent<PopupButton>();
  ok->ButtonId = "gift";
  game.Tap("@Ok");
  // The leading space and the capitals make no difference: this id is answered like the template's
  // own and adds no second error.
  ok->ButtonId = " OK";
  game.Tap("@Ok");
  EXPECT_THAT(*errors, ElementsAre(testing::HasSubstr("<Unhandled> OnPopupPanelButtonClick: gift")));
  EXPECT_THAT(heard, ElementsAre("closed Plain"));
}

TEST_F(PopupTest, APaidQuestionChargesOnceHoweverFastTheTaps) {
  SetGems(4000);
  PopupQuestion::Show("Buy?", "Body", Note("yes"), Note("no"), {}, {}, 1500, "test", "test", false);
  game.Wait(0.5s);
  EXPECT_TRUE(IsVisible("1,500"));
  EXPECT_TRUE(IsVisible("@Gem"));
  // The back key neither closes nor answers a paid question: no "no" is heard, and the Yes button
  // is still found below.
  game.PressKey(Key::Back);

  // With a scale target the id is sent late, so both releases find the popup open.
  const auto yes = manager->FrontPopup()->Object()->FindDescendant("Yes")->GetComponent<PopupButton>();
  TypeOf<PopupButton>().Read({{"scaleTarget", "Text"}}, yes.Get(), {.origin = &yes->ObjectRef()});
  yes->OnPointerUp({});
  yes->OnPointerUp({});
  EXPECT_THAT(heard, IsEmpty());
  game.Wait(0.5s);
  EXPECT_THAT(heard, ElementsAre("yes"));
  // One charge leaves 4000 - 1500 = 2500; a second would have left 1000.
  EXPECT_EQ(App::Game()->Gems(), 2500);
}

TEST_F(PopupTest, APaidQuestionOffersTheStoreUntilTheGemsSuffice) {
  // Taps Yes without enough gems, checks that the store opened and nothing was charged, then
  // closes the store with the given balance. A failed ASSERT returns from this lambda only, so the
  // test itself goes on.
  const auto leave_the_store_with = [&](int gems) {
    game.Tap("@Yes");
    game.Wait(1s);
    ASSERT_EQ(manager->FrontPopup()->Object()->Name(), "PopupStore");
    EXPECT_EQ(App::Game()->Gems(), 50);
    SetGems(gems);
    game.PressKey(Key::Back);
    game.Wait(1s);
  };
  SetGems(50);
  PopupQuestion::Show("Buy?", "Body", Note("yes"), Note("no"), {}, {}, 1500, "test", "test", false);

  leave_the_store_with(50);
  EXPECT_THAT(heard, IsEmpty());
  EXPECT_TRUE(IsVisible("1,500"));

  // The purchase completes on the way back from the store without another tap on Yes, and 1600 -
  // 1500 leaves 100.
  leave_the_store_with(1600);
  EXPECT_THAT(heard, ElementsAre("yes"));
  EXPECT_EQ(App::Game()->Gems(), 100);
  EXPECT_FALSE(manager->IsShowingPopups());
}

TEST_F(PopupTest, ComingBackNeverStacksASecondInbox) {
  const auto come_back = [&] {
    game.Pause();
    game.Resume();
    game.Wait(2s);
  };
  SceneObject::Create("Runner")->AddComponent<Runner>();
  come_back();
  App::GetInbox()->AddItems(R"({"inbox": {"a": {"category": "xsolla", "rewards": [{"key": "gems", "quantity": 7}]}}})",
                            FirebaseManager::PlayerId());
  game.Wait(2s);
  const Ref<Popup> inbox = manager->FrontPopup();
  ASSERT_TRUE(manager->IsOnStack("PopupInbox")) << "a reward that arrives late is still shown";

  const Ref<Popup> cover = Inform("Cover");
  come_back();
  manager->Done(cover);
  manager->Done(inbox);
  // Done takes a popup off the stack at once, so an inbox found here would be a second one, opened
  // by the return under the cover.
  EXPECT_FALSE(manager->IsOnStack("PopupInbox"));
}

TEST_F(PopupTest, NoticesHiddenTwiceReportOnce) {
  // Braced initialisers run from left to right, so the connection notice is shown last. The alert
  // and the spinner are hidden while it lies over them, and still report.
  const Ref<NoticePopup> notices[] = {PopupAlert::ShowLiteral("Alert", "Body", Note("alert")),
                                      PopupSpinner::Show("Wait", Note("spinner")),
                                      PopupBadConnection::ShowLiteral("Offline", "Body", Note("connection"))};
  game.Wait(0.5s);
  for (const Ref<NoticePopup>& notice : notices) {
    notice->Hide();
    notice->Hide();
  }
  game.Wait(1s);
  EXPECT_THAT(heard, ElementsAre("alert", "spinner", "connection"));
  EXPECT_FALSE(manager->IsShowingPopups());
}

TEST_F(PopupTest, SettingsFlipTheSwitchesAndTheirCrosses) {
  // Fx starts off and Music on, so the two taps cover both directions.
  Game::SetFx(false);
  PopupSettings::Show(Note("closed"));
  game.Wait(0.5s);
  EXPECT_TRUE(IsVisible("@Fx/Cross"));
  game.Tap("@Fx");
  game.Tap("@Music");
  EXPECT_TRUE(Game::Fx());
  EXPECT_FALSE(Game::Music());
  EXPECT_FALSE(IsVisible("@Fx/Cross"));
  EXPECT_TRUE(IsVisible("@Music/Cross"));
  game.Tap("Keep reading");
  EXPECT_THAT(heard, ElementsAre("closed"));
}

TEST_F(PopupTest, QuittingIsLeftToTheCallerButExitEndsTheGame) {
  PopupQuitGame::Show(Note("quit"));
  game.Tap("@Quit");
  EXPECT_THAT(heard, ElementsAre("quit"));
  // The quit popup only runs its callback and stays open, while the exit popup below ends the
  // application itself.
  EXPECT_TRUE(PopupManager::ShowingPopup());
  PopupExitGame::Show();
  game.Tap("@Exit");
  game.Step();
  EXPECT_TRUE(game.GetApplication().HasQuit());
}

TEST_F(PopupTest, AWidgetAsksForAPopupByName) {
  std::vector<std::string> asked;
  const auto widget =
      Show(R"(<Image name="Ask" size="100"><RequestPopup popupName="Rules"/><Button onClick="Request"/></Image>)");
  App::signals.On<RequestPopupSignal>().Subscribe(widget, [&](const auto& signal) { asked.push_back(signal.popupId); });
  game.Tap("@Ask");
  EXPECT_THAT(asked, ElementsAre("Rules"));
}

}  // namespace
}  // namespace tidemates
