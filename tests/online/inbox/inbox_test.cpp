#include "online/inbox/inbox.h"

#include "support/app_fixture.h"

namespace tidemates {
namespace {

using InboxTest = AppTest;

std::pair<bool, bool> Fetch(const std::string& messages) {
  return App::GetInbox()->AddItems(R"({"inbox":)" + messages + "}");
}

TEST_F(InboxTest, MergesOnlyNewMessagesAndPassesOverAMalformedOne) {
  EXPECT_EQ(Fetch(R"({"a": {"creationTS": 9}, "b": {"rewards": 3}, "c": {"creationTS": 2}})"), std::pair(true, true));
  EXPECT_EQ(Fetch(R"({"a": {"creationTS": 1, "status": 1}})"), std::pair(true, false));
  EXPECT_EQ(Fetch("7"), std::pair(false, false));
  EXPECT_EQ(Fetch(R"([null, {"creationTS": 5}])"), std::pair(true, true));

  std::string order;
  for (const Inbox::InboxItem& item : App::GetInbox()->GetData()) {
    order += item.uid;
    EXPECT_GT(item.retrievalTS, 0);
    EXPECT_FALSE(item.IsClaimed());
  }
  EXPECT_EQ(order, "c1a");
}

TEST_F(InboxTest, GrantsAMessageOnceEvenAcrossARestart) {
  const std::string gift =
      R"({"a": {"category": "GIFT", "rewards": [{"key": "none"}, {"key": "gems", "quantity": 7}]}})";
  App::Game()->SetGems(0);
  Fetch(gift);
  EXPECT_TRUE(Logged("Invalid Inbox Reward Key"));
  EXPECT_FALSE(App::GetInbox()->DoClaim("b"));
  EXPECT_TRUE(App::GetInbox()->DoClaim("a"));
  EXPECT_FALSE(App::GetInbox()->DoClaim("a"));

  RestartApp();
  Fetch(gift);
  EXPECT_FALSE(App::GetInbox()->DoClaim("a"));
  EXPECT_EQ(App::Game()->Gems(), 7);
}

TEST_F(InboxTest, AMessageWhoseGrantThrowsCanBeClaimedLater) {
  const int gems = App::Game()->Gems();
  Fetch(R"({"a": {"rewards": [{"key": "gems", "quantity": 7}]}})");
  ASSERT_TRUE(App::GetInbox()->Save());
  DestroyComponent(App::Game());
  game.Step();
  EXPECT_FALSE(App::GetInbox()->DoClaim("a"));
  EXPECT_TRUE(Logged("! Error claiming item:a"));

  RestartApp();
  EXPECT_TRUE(App::GetInbox()->DoClaim("a"));
  EXPECT_EQ(App::Game()->Gems(), gems + 7);
}

}  // namespace
}  // namespace tidemates
