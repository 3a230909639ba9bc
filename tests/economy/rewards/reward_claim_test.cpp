/*
 * Exercises the overlay that flies reward items in, waits for a tap or a timeout, then runs the
 * caller's callback and after it the OnClose listeners. Callbacks append to one string, so a
 * single comparison checks both order and count.
 */
#include "economy/rewards/reward_claim.h"

#include "core/popups/popup_info.h"
#include "engine/platform/input.h"
#include "support/app_fixture.h"

namespace tidemates {
namespace {

using RewardClaimTest = AppTest;

std::vector<GameItem> Gems(int count) { return std::vector(count, GameItem(GameItemType::gems, 5)); }

Vec2 PlaceOf(int index) {
  return RewardClaim::Find()->Object()->FindDescendant(fmt::format("Item #{}", index))->LocalPosition();
}

TEST_F(RewardClaimTest, PlacesItemsInTheirSlots) {
  // Two items sit side by side, 150 to either side of the centre; the last argument, 200, becomes
  // their height.
  RewardClaim::Show(Gems(2), {}, 0s, false, 200);
  game.Wait(2s);
  EXPECT_EQ(PlaceOf(0), Vec2(-150, 200));
  EXPECT_EQ(PlaceOf(1), Vec2(150, 200));
  // Destroyed at once, so that Showed is already false and the next Show starts afresh.
  DestroyImmediate(RewardClaim::Find()->Object());
  EXPECT_FALSE(RewardClaim::Showed());

  RewardClaim::Show(Gems(7), {});
  game.Wait(2s);
  EXPECT_EQ(PlaceOf(2), Vec2(-200, 0));
  EXPECT_EQ(PlaceOf(4), Vec2(200, -200));
  EXPECT_EQ(PlaceOf(6), Vec2(0, 0));
}

TEST_F(RewardClaimTest, PaysOnceAndThenTellsItsListenersOnce) {
  std::string calls;
  RewardClaim::OnClose.Subscribe(Stage(), [&] { calls += "closed "; });
  RewardClaim::Show(Gems(3), [&] { calls += "paid "; });
  game.Wait(0.2s);
  RewardClaim::Find()->OnClick();
  game.Wait(3s);
  EXPECT_EQ(calls, "") << "the items were still flying in";

  // Two clicks in a row must still pay once; the earlier click, made 0.2 seconds in, had to be
  // ignored.
  RewardClaim::Find()->OnClick();
  RewardClaim::Find()->OnClick();
  game.Wait(2s);
  // Closes by its timeout without a click. No second "closed " follows, since the listener was
  // told once and then dropped.
  RewardClaim::Show({}, [&] { calls += "timed out"; }, 0.75s);
  game.Wait(2s);
  EXPECT_EQ(calls, "paid closed timed out");
  EXPECT_FALSE(RewardClaim::Find());
}

TEST_F(RewardClaimTest, KeepsTheBackKeyFromThePopupBeneath) {
  bool closed = false;
  PopupInfo::ShowLiteral("Prize", "Yours", [&] { closed = true; });
  RewardClaim::Show(Gems(1), {}, 2s);
  game.Wait(1s);
  // The reward lies on top and takes the key, so the popup beneath stays open; once the 2 seconds
  // have run out, the same key closes it.
  game.PressKey(Key::Back);
  EXPECT_FALSE(closed);
  game.Wait(3s);
  game.PressKey(Key::Back);
  EXPECT_TRUE(closed);
}

TEST_F(RewardClaimTest, PaysAtOnceWithoutAUsableTemplate) {
  // Without its component the template cannot show a claim, so Show has to pay before it returns;
  // the test reads calls with no wait.
  DestroyComponent(App::LoadTemplate("RewardClaim", {"Popups"})->GetComponent<RewardClaim>());
  game.Step();
  std::string calls;
  RewardClaim::OnClose.Subscribe(Stage(), [&] { calls += "closed "; });
  for (int reward = 0; reward < 2; ++reward) RewardClaim::Show(Gems(1), [&] { calls += "paid "; });
  EXPECT_EQ(calls, "paid closed paid ");
  EXPECT_FALSE(RewardClaim::Showed());
}

}  // namespace
}  // namespace tidemates
