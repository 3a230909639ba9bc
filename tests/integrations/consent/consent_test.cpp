/*
 * Drives the terms popup by taps and checks what acceptance sets off: the order in which callbacks
 * run, and the flags that the options leave in the preferences.
 */
#include "core/app/constants.h"
#include "core/app/player_prefs_ex.h"
#include "integrations/consent/popup_tc.h"
#include "integrations/consent/user_consent.h"
#include "support/app_fixture.h"

namespace tidemates {
namespace {

using ConsentTest = AppTest;

TEST_F(ConsentTest, AcceptingStartsWaitingServicesAndLateOnesAtOnce) {
  std::string order;
  UserConsent::TermsAccepted.Subscribe(ProcessOwner(), [&] { order += "early "; });
  PopupTC::Show([&] { order += "closed "; });
  game.Wait(1s);
  game.Tap("Accept");
  game.Wait(1s);
  // Acceptance has already happened, so this callback runs within Subscribe itself, with no
  // further wait before the check.
  UserConsent::TermsAccepted.Subscribe(ProcessOwner(), [&] { order += "late"; });
  EXPECT_EQ(order, "early closed late");
  EXPECT_FALSE(UserConsent::TryAcceptLegalTerms());
}

TEST_F(ConsentTest, TheOptionsNeedBothAgreementsAndStoreTheirFlags) {
  PlayerPrefsEx::Set(Constants::PREFS_TC_OPT_OUT_ADS, true);
  PopupTC::Show();
  // One agreement is not enough: @AgreePrivacy is left out here, so Continue accepts nothing until
  // the second round adds it.
  for (const char* target : {"Privacy options", "@AgreeTerms", "@NoData", "@NoAds", "Continue"}) game.Tap(target);
  game.Wait(1s);
  EXPECT_FALSE(UserConsent::LegalTermsAccepted());

  for (const char* target : {"@AgreePrivacy", "Continue"}) game.Tap(target);
  game.Wait(1s);
  EXPECT_TRUE(UserConsent::LegalTermsAccepted());
  EXPECT_TRUE(PlayerPrefsEx::IsSet(Constants::PREFS_TC_OPT_OUT_DATA));
  EXPECT_TRUE(PlayerPrefsEx::IsSet(Constants::PREFS_TC_OPT_OUT_DATA_POPUP));
  EXPECT_FALSE(Prefs::HasKey(Constants::PREFS_TC_OPT_OUT_ADS));
}

}  // namespace
}  // namespace tidemates
