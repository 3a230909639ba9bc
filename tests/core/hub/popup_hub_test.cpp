/*
 * Checks the hub popup in a launched online game: what repeated taps on the player's id do, and
 * what happens when a social sign-in finishes while it is open.
 */
#include "core/hub/popup_hub.h"

#include "core/app/app.h"
#include "core/app/core_network.h"
#include "core/popups/popup_manager.h"
#include "core/screens/screen_loader.h"
#include "engine/platform/platform.h"
#include "online/backend/firebase_manager.h"
#include "support/online_fixture.h"

namespace tidemates {
namespace {

using HubTest = OnlineTest;

TEST_F(HubTest, TheFirstTapOnTheIdCopiesItAndTheThirdMailsIt) {
  Launch();
  PopupHUB::Show();
  game.Tap("@Id");
  EXPECT_EQ(Platform::Current().Clipboard(), FirebaseManager::PlayerId());
  game.Tap("@Id");
  // The second tap opens nothing; the mail link comes with the third and has no recipient.
  EXPECT_TRUE(Journalled("browser.open").empty());
  game.Tap("@Id");
  ASSERT_EQ(Journalled("browser.open").size(), 1u);
  EXPECT_EQ(Journalled("browser.open")[0]["address"],
            "mailto:?subject=Player%20Id&body=" + FirebaseManager::PlayerId());
}

TEST_F(HubTest, AFinishedSignInReloadsTheHomeWithoutTheCloseCallback) {
  Launch();
  bool closed = false;
  PopupHUB::Show([&] { closed = true; });
  game.Wait(1s);
  CoreNetwork::OnSocialConnect.Raise();
  EXPECT_FALSE(PopupManager::ShowingPopup());
  EXPECT_TRUE(ScreenLoader::IsOpen());
  // The reload takes the popup away without counting as a close by the player, so the callback
  // must stay silent.
  EXPECT_FALSE(closed);
}

}  // namespace
}  // namespace tidemates
