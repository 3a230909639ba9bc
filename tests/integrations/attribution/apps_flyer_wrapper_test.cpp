/*
 * Launches the game and reads the fixture's journal to see what the attribution service was told,
 * first around the data opt-out and then in a development build. The journal is cleared after the
 * first launch, so the checks count only later calls.
 */
#include "integrations/attribution/apps_flyer_wrapper.h"

#include "core/app/constants.h"
#include "core/app/player_prefs_ex.h"
#include "online/backend/firebase_manager.h"
#include "support/online_fixture.h"

namespace tidemates {
namespace {

using AttributionTest = OnlineTest;

TEST_F(AttributionTest, GetsNoCustomerIdAfterTheDataOptOut) {
  Launch();
  ASSERT_FALSE(Journalled("attribution.set_customer_user_id").empty());

  ClearJournal();
  PlayerPrefsEx::Set(Constants::PREFS_TC_OPT_OUT_DATA_POPUP, true);
  Launch();
  // A changed Firebase id is a second occasion for passing on the customer id.
  FirebaseManager::OnFBIDChanged.Raise("another");
  EXPECT_EQ(Journalled("attribution.start").size(), 1u);
  EXPECT_TRUE(Journalled("attribution.set_customer_user_id").empty());
}

class DevelopmentAttributionTest : public OnlineTest {
 protected:
  DevelopmentAttributionTest() : OnlineTest({.platform = {.development_build = true}}) {}
};

TEST_F(DevelopmentAttributionTest, SendsNoEvents) {
  Launch();
  ClearJournal();
  AppsFlyerWrapper::Send_ChoiceGemsSpent("choice", 10);
  EXPECT_TRUE(Journalled("attribution.event").empty());
  EXPECT_TRUE(Journalled("analytics.event").empty());
}

}  // namespace
}  // namespace tidemates
