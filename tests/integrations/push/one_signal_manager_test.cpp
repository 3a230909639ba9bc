/*
 * Raises events of the push service and the store by hand, then reads the tags and the user's
 * document to see what the game made of them. Tags change at a file commit, so the tests end the
 * frame before they look for the new value.
 */
#include "integrations/push/one_signal_manager.h"

#include "economy/store/iap.h"
#include "engine/base/files.h"
#include "online/backend/firebase_manager.h"
#include "services/backend/backend.h"
#include "services/push/push.h"
#include "support/online_fixture.h"

namespace tidemates {
namespace {

using PushTest = OnlineTest;

services::Push& Push() { return services::Get<services::Push>(); }

TEST_F(PushTest, AMessageGrantsFewerThanAHundredGems) {
  Launch();
  // 99 is granted in full; 100, a negative number, a word and an empty amount grant nothing and
  // are not cut down to a limit.
  for (const auto& [amount, granted] : {std::pair("99", 99), {"100", 0}, {"-5", 0}, {"many", 0}, {"", 0}}) {
    const int before = App::Game()->Gems();
    Push().in_app_message_clicked.Raise(std::string("reward_gems_") + amount);
    EXPECT_EQ(App::Game()->Gems() - before, granted) << amount;
  }
  FileCommit::EndFrame();
  EXPECT_EQ(Push().GetTags()["gems"], std::to_string(App::Game()->Gems()));
}

TEST_F(PushTest, OnlyARecordedPurchaseIsCounted) {
  Launch();
  Push().AddTag("productID_tickets1", "2");
  App::Game()->SetLastPurchasedProductId("tickets1");
  IAP::onPurchase.Raise("tickets1");
  // gems1 is not the recorded last purchase, so its event leaves no tag, while tickets1 goes from
  // 2 to 3.
  IAP::onPurchase.Raise("gems1");
  EXPECT_EQ(Push().GetTags()["productID_tickets1"], "2") << "told before the purchase's commit";
  FileCommit::EndFrame();
  EXPECT_EQ(Push().GetTags()["productID_tickets1"], "3");
  EXPECT_FALSE(Push().GetTags().contains("productID_gems1"));
}

class PushTokenTest : public OnlineTest, public testing::WithParamInterface<std::string> {};

TEST_P(PushTokenTest, ReachesTheUsersDocumentAndNeverTheLog) {
  SetOutcome("push.token", GetParam());
  Launch();
  // Long enough for the token that comes only after the sign-in.
  game.Wait(15s);
  const auto document = services::Get<services::Backend>().Documents().Get("users", FirebaseManager::PlayerId());
  game.Wait(1s);
  ASSERT_FALSE(Push().Token().empty());
  EXPECT_EQ(Member(document.Get().Value().fields, "pushToken"), Push().Token());
  EXPECT_FALSE(Logged(Push().Token()));
}

INSTANTIATE_TEST_SUITE_P(BeforeOrAfterTheSignIn, PushTokenTest, testing::Values("at_once", "late"));

}  // namespace
}  // namespace tidemates
