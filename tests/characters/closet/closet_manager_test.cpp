/*
 * Plays the closet screen by taps and compares what the player sees with what the game state
 * holds: gems, owned items and worn items. The fixture launches the app, mounts the book of the
 * parameter and hands out gems; Open then shows the screen, and the return callback counts and
 * destroys it. Items can be worn before they are paid for, so many tests turn on what happens to
 * an unpaid item when the player leaves a tab or the screen.
 */
#include "characters/closet/closet_manager.h"

#include "characters/avatars/avatar_player.h"
#include "characters/creation/character_creation_manager.h"
#include "core/app/app.h"
#include "core/state/game.h"
#include "economy/items/game_item.h"
#include "engine/base/strings.h"
#include "support/analytics_events.h"
#include "support/books.h"
#include "support/memory_resources.h"
#include "support/online_fixture.h"
#include "support/taps.h"

namespace tidemates {
namespace {

using enum ClosetSection;

// Each test runs with a layered and with a skeletal avatar.
class ClosetScreenTest : public OnlineTest, public testing::WithParamInterface<const char*> {
 protected:
  ClosetScreenTest() {
    Launch();
    test::MountBook(GetParam());
    // The sums in the tests start from this amount, except where a test sets its own.
    App::Game()->SetGems(100);
  }

  ScreenReturn Return() {
    return [this](const Ref<SceneObject>& screen) {
      ++returns;
      Destroy(screen);
    };
  }
  void Open() {
    ClosetManager::Show(App::Book(), {}, Return(), false);
    game.Wait(1s);
  }
  void Tap(std::initializer_list<const char*> targets) { test::TapInTurn(game, targets); }
  // Drags 560 units to the left, then waits for the list to come to rest before anything in it is
  // tapped.
  void ScrollToTheLastItems() {
    game.Drag({640, 100}, {80, 100});
    game.Wait(2s);
  }

  int returns = 0;
};

TEST_P(ClosetScreenTest, PaysForTheWholeCartAndReportsTheChange) {
  Open();
  Tap({"@daywear_4", "@daywear_3", "@Section_necklace", "@necklace_2", "@Confirm", "@Yes"});
  // Daywear 3 takes the place of daywear 4 in the cart, as both belong to one section. The bill is
  // 30 for it and 10 for the necklace, which leaves 60 of 100.
  EXPECT_EQ(App::Game()->Gems(), 60);
  EXPECT_TRUE(App::Game()->ClosetItem_Owned(daywear, "3"));
  EXPECT_TRUE(App::Game()->ClosetItem_Owned(necklace, "2"));
  EXPECT_FALSE(App::Game()->ClosetItem_Owned(daywear, "4"));
  EXPECT_EQ(returns, 1);
  const auto changes = AnalyticsEvents("outfit_changed");
  // The whole visit gives one event, which holds both the outfit on arrival and the one on
  // leaving.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_TRUE(Contains(DumpJson(changes[0]), "daywear.1") && Contains(DumpJson(changes[0]), "daywear.3"));
}

TEST_P(ClosetScreenTest, ARefusalTakesTheItemOffUnlessItCameFromTheCheckoutButton) {
  Open();
  Tap({"@daywear_2", "@daywear_3", "@Checkout", "@No"});
  // A refusal after the checkout button changes nothing, so the player can go on trying the item.
  EXPECT_EQ(Worn(daywear), "3");
  Tap({"@Tab_sleep", "@No"});
  // Leaving the tab with the same refusal returns to item 2, the one picked before, and not to the
  // outfit on arrival. Nothing is left to pay, and the change of tab still goes through.
  EXPECT_EQ(Worn(daywear), "2");
  EXPECT_TRUE(IsVisible("Sleepwear"));
  EXPECT_FALSE(IsVisible("@Checkout"));
  EXPECT_EQ(App::Game()->Gems(), 100);
}

TEST_P(ClosetScreenTest, TooFewGemsBuyNothingUntilTheStoreHasSuppliedThem) {
  App::Game()->SetGems(10);
  Open();
  // Ten gems do not cover the price of 30, so Yes opens the store instead of buying.
  Tap({"@daywear_3", "@Tab_sleep", "@Yes"});
  EXPECT_FALSE(App::Game()->ClosetItem_Owned(daywear, "3"));
  EXPECT_EQ(App::Game()->Gems(), 10);
  EXPECT_TRUE(AnalyticsEvents("wardrobe_purchase_completed").empty());
  EXPECT_TRUE(IsVisible("@PopupStore"));
  App::Game()->SetGems(35);
  // Closing the store resumes the purchase without a second question: 35 less 30 leaves 5.
  Tap({"@PopupStore/Close"});
  EXPECT_TRUE(App::Game()->ClosetItem_Owned(daywear, "3"));
  EXPECT_EQ(App::Game()->Gems(), 5);
}

TEST_P(ClosetScreenTest, AnUnpaidDressInALaterTabComesOffToo) {
  Open();
  // Puts the dress on through the game state, without a tap on the item, so the screen must notice
  // it when the tab opens.
  App::Game()->SetCloset(sleep, "3");
  Tap({"@Tab_sleep", "@Back", "@No"});
  EXPECT_EQ(Worn(sleep), "1");
  EXPECT_EQ(returns, 1);
  EXPECT_TRUE(AnalyticsEvents("outfit_changed").empty());
}

TEST_P(ClosetScreenTest, ARewardLiftsTheLockAndSelectingItClearsTheDots) {
  Open();
  ScrollToTheLastItems();
  // Tapping a locked item only shows a notice, and the worn item stays as it was.
  Tap({"@daywear_5"});
  EXPECT_TRUE(IsVisible("Not yours yet"));
  EXPECT_EQ(Worn(daywear), "1");
  Tap({"OK"});

  GameItem reward(GameItemType::daywear, 1);
  reward.seasons = {App::Book()};
  // The item is granted while the screen is open, and one step later the lock must be gone without
  // reopening it.
  App::Game()->ItemAdd(reward, "test");
  game.Step();
  EXPECT_FALSE(IsVisible("@daywear_5/Locked"));
  // One new item marks itself, its tab and its section. As it is the only one, selecting it clears
  // all three.
  const auto marks = {"@daywear_5/New", "@Tab_daywear/Dot", "@Section_daywear/Dot"};
  for (const char* mark : marks) EXPECT_TRUE(IsVisible(mark)) << mark;

  Tap({"@daywear_5"});
  EXPECT_EQ(Worn(daywear), "5");
  EXPECT_FALSE(IsVisible("@Checkout"));
  for (const char* mark : marks) EXPECT_FALSE(IsVisible(mark)) << mark;
}

TEST_P(ClosetScreenTest, ListsAnItemOfAnEndedEventOnlyForItsOwner) {
  Open();
  Tap({"@Tab_eveningwear", "@eveningwear_4"});
  EXPECT_TRUE(IsVisible("*days left"));
  Tap({"@Tab_swimwear", "@No"});
  EXPECT_FALSE(IsVisible("*days left"));
  EXPECT_TRUE(IsVisible("@swimwear_6"));
  EXPECT_FALSE(IsVisible("@swimwear_5"));

  App::Game()->ClosetItem_Save(swimwear, "5", 35);
  // Going to another tab and back has the swimwear listed again, now that item 5 is owned.
  Tap({"@Tab_hair", "@Tab_swimwear"});
  EXPECT_TRUE(IsVisible("@swimwear_5"));
}

TEST_P(ClosetScreenTest, LocksTabsByEpisodeAndInTheStory) {
  App::Game()->SetPlayingEpisode(2);
  Open();
  EXPECT_TRUE(IsVisible("@Tab_finale/Lock"));
  EXPECT_FALSE(IsVisible("@Tab_sleep/Lock"));
  Tap({"@Back"});

  // This overload opens the closet for a scene that asks for one dress. The finale that episode 2
  // had locked is now open, hair stays open, and the other dress tab is locked.
  ClosetManager::Show(App::Book(), AvatarDress::FINALE, {}, Return());
  game.Wait(1s);
  EXPECT_FALSE(IsVisible("@Tab_finale/Lock"));
  EXPECT_FALSE(IsVisible("@Tab_hair/Lock"));
  EXPECT_TRUE(IsVisible("@Tab_sleep/Lock"));
}

TEST_P(ClosetScreenTest, ReturnsAtOnceForAnUnknownBook) {
  ClosetManager::Show("nowhere_9", [] { FAIL(); }, Return(), false);
  // Checked before any step, because the caller must get its turn back within the call itself.
  EXPECT_EQ(returns, 1);
  game.Step(2);
  EXPECT_FALSE(ClosetManager::IsOpen());
}

TEST_P(ClosetScreenTest, ReturnsAtOnceWithoutATemplate) {
  // Bare objects replace both templates, so neither screen can find its manager.
  test::MountFiles({{"Prefabs/Closet.xml", "<Object/>"}, {"Prefabs/CharacterCreation.xml", "<Object/>"}});
  ClosetManager::Show("nowhere_9", AvatarDress::SLEEP, [] { FAIL(); }, Return());
  CharacterCreationManager::Show(App::Book(), [] { FAIL(); }, Return(), false);
  // One return from each of the two calls.
  EXPECT_EQ(returns, 2);
}

// The book key becomes part of the test name, which works because it has only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Books, ClosetScreenTest, testing::Values("highward_1", "sunmere_4"),
                         [](const auto& book) { return std::string(book.param); });

}  // namespace
}  // namespace tidemates
