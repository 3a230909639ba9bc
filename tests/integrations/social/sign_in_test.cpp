/*
 * Signs in with linked accounts on a device that changes hands, and checks which player and which
 * save come out. A first user with 300 gems links an account, a second with 5 gems then meets it,
 * and the tests differ in how that meeting goes. Support desk and nonce checks stand apart at the
 * end.
 */
#include "integrations/social/gpgs_manager.h"
#include "integrations/social/nonce.h"
#include "integrations/social/popup_signin.h"
#include "integrations/social/sign_in_apple_manager.h"
#include "integrations/support/helpshift_manager.h"
#include "online/backend/firebase_manager.h"
#include "support/online_fixture.h"

namespace tidemates {
namespace {

class SignInTest : public OnlineTest {
 protected:
  SignInTest() { PlayWith(300); }

  void PlayWith(int gems) {
    Launch();
    // The initial values are settled before the balance is set, so that the save holds the gems
    // asked for.
    App::Game()->CheckForInitialValues();
    App::Game()->SetGems(gems);
    App::Game()->Save();
    game.Wait(2s);
  }

  void Connect(std::string_view button, std::string_view answer) {
    PopupSignin::Show([this] { ++closed; });
    game.Tap(button);
    game.Tap(answer);
    game.Wait(3s);
  }

  // Gives the account to the first user, and goes on as a second one with 5 gems.
  std::string LinkAndBecomeAnother(std::string_view button) {
    const std::string owner = FirebaseManager::PlayerId();
    Connect(button, "Continue as Robin");
    EXPECT_EQ(FirebaseManager::PlayerId(), owner);
    PopupSignin::Show();
    game.Tap("Sign out");
    // Ends the player's own session as well, so that the next launch starts as a new player.
    FirebaseManager::SignOutDeveloper();
    PlayWith(5);
    EXPECT_NE(FirebaseManager::PlayerId(), owner);
    return owner;
  }

  int closed = 0;
};

TEST_F(SignInTest, AnOwnedGamesAccountBringsItsSave) {
  const std::string owner = LinkAndBecomeAnother("@GooglePlay");
  const std::string second = FirebaseManager::PlayerId();
  Connect("@GooglePlay", "Continue as Robin");
  game.Tap("Load cloud save");
  game.Tap("@Yes");
  game.Wait(4s);
  EXPECT_EQ(FirebaseManager::PlayerId(), owner);
  EXPECT_EQ(App::Game()->Gems(), 300);
  EXPECT_EQ(Cloud(owner + "/status/gems"), "300");
  // The second user's node keeps its own 5: the switch loads one save and writes neither over the
  // other.
  EXPECT_EQ(Cloud(second + "/status/gems"), "5");
  EXPECT_EQ(closed, 2);
  EXPECT_FALSE(App::IsLoading() || IsVisible("@GooglePlay"));
}

TEST_F(SignInTest, AFailedCheckAfterTheSwitchIsRetriedAndStillAsks) {
  LinkAndBecomeAnother("@GooglePlay");
  // Only the check's read fails; the sign-in itself goes through.
  FailRequests("/progress.json");
  Connect("@GooglePlay", "Continue as Robin");
  ASSERT_TRUE(IsVisible("Unable to sync server data."));
  // Requests must work again before Back closes the message, since that sets off the retry.
  FailRequests("");
  game.PressKey(Key::Back);
  game.Tap("Keep this device's save");
  game.Tap("@Yes");
  game.Wait(4s);
  EXPECT_EQ(Cloud("$uid/status/gems"), "5");
}

TEST_F(SignInTest, ARefusedSocialLinkAndACancelledSignInEndTheWait) {
  const std::string owner = LinkAndBecomeAnother("@PopupSignin/Facebook");
  // Unlike the Google Play account, a Facebook account owned by another player does not switch to
  // that player: the link is refused and the second user stays.
  Connect("@PopupSignin/Facebook", "Continue as Robin");
  EXPECT_NE(FirebaseManager::PlayerId(), owner);
  EXPECT_FALSE(App::IsLoading());

  Connect("@GooglePlay", "Cancel");
  EXPECT_FALSE(GPGSManager::IsLogged() || App::IsLoading());
  EXPECT_EQ(closed, 3);
}

TEST_F(SignInTest, TheSupportDeskIsToldThePlayerIdWhileThereIsOne) {
  const std::string player = FirebaseManager::PlayerId();
  HelpshiftManager::ShowFAQs();
  FirebaseManager::SignOutDeveloper();
  HelpshiftManager::ShowConversation();
  EXPECT_EQ(Journalled("support.show_faqs").at(0)["options"]["userId"], player);
  EXPECT_TRUE(Journalled("support.show_conversation").at(0)["options"].is_null());
}

TEST(NonceTest, HasTheAskedLengthAndAKnownDigest) {
  EXPECT_EQ(NonceGenerator::RandomNonceString(32).size(), 32u);
  // Zero is an error here, while GenerateRandomString below answers zero and -1 with an empty
  // string.
  EXPECT_THROW(NonceGenerator::RandomNonceString(0), std::invalid_argument);
  EXPECT_EQ(HashGenerator::Sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(SignInAppleManager::GenerateSHA256NonceFromRawNonce("abc"), HashGenerator::Sha256("abc"));

  const std::string plain = SignInAppleManager::GenerateRandomString(200);
  EXPECT_EQ(plain.size(), 200u);
  EXPECT_EQ(plain.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos) << plain;
  // With 36 equally likely characters, 200 draws without a digit have a chance of (26/36)^200,
  // about 1 in 10^28, so a failure here is not bad luck.
  EXPECT_NE(plain.find_first_of("0123456789"), std::string::npos) << "the digits are never drawn";
  EXPECT_EQ(SignInAppleManager::GenerateRandomString(0), "");
  EXPECT_EQ(SignInAppleManager::GenerateRandomString(-1), "");
}

}  // namespace
}  // namespace tidemates
