/*
 * Drives the end-of-chapter chest of one book through its popup, info popup and banner. Each test
 * sets the next episode and the number of claimed chests in the shared game state, then taps
 * through the UI and reads back gems, claims and visible texts. Since the state holds the next
 * episode and not the last one played, a goal of 20 is reached at 21. Prizes arrive only when the
 * reveal is tapped away, so the tests wait out the opening first.
 */
#include "economy/rewards/popup_chest.h"

#include "core/config/config.h"
#include "core/popups/popup_info.h"
#include "core/popups/popup_manager.h"
#include "economy/daily/end_of_day_chest_banner.h"
#include "economy/rewards/popup_chest_info.h"
#include "engine/ui/slider.h"
#include "support/app_fixture.h"
#include "support/books.h"

namespace tidemates {
namespace {

constexpr char kBook[] = "highward_1";

class ChestTest : public AppTest {
 protected:
  ChestTest() { PopupManager::Initialize(); }

  // Must run before a popup or banner reads the book. Episodes played are next_episode - 1, and
  // the chest due is number claimed + 1.
  static void SetProgress(int next_episode, int claimed) {
    App::Game()->PlayingEpisodeSet(kBook, next_episode);
    App::Game()->SetEndOfChapterClaimed(kBook, claimed);
  }
};

TEST_F(ChestTest, PaysItsOwnPrizesOrTheDefaultWhenTheRevealCloses) {
  // With 41 and 1, 40 episodes are played and the second chest pays its own 25 gems; with 101 and
  // 4, the fifth chest, due at 100, falls back to the default 10.
  for (const auto [episode, claimed, gems] : {std::array{41, 1, 25}, {101, 4, 10}}) {
    SetProgress(episode, claimed);
    App::Game()->SetGems(0);
    bool closed = false;
    PopupChest::Show(kBook, [&] { closed = true; });
    game.Tap("@PopupChest/Open");
    game.Wait(3s);
    EXPECT_EQ(App::Game()->Gems(), 0);
    game.Tap("@Touch");
    game.Wait(2s);
    EXPECT_TRUE(closed);
    EXPECT_EQ(App::Game()->Gems(), gems);
    EXPECT_EQ(App::Game()->GetEndOfChapterClaimed(kBook), claimed + 1);
  }
  // Twenty episodes are played but two chests are claimed, so the next is due at 60 and Show must
  // open nothing.
  SetProgress(21, 2);
  PopupChest::Show(kBook, {});
  EXPECT_FALSE(PopupManager::ShowingPopup());
}

TEST_F(ChestTest, TheInfoShowsProgressOnlyPastTheLastChest) {
  SetProgress(25, 1);
  PopupChestInfo::Show(kBook, {});
  game.Wait(1s);
  EXPECT_TRUE(IsVisible("At 40 episodes played"));
  // 24 episodes played, less the 20 of the claimed chest, leave 4 of the 20 to the next.
  EXPECT_EQ(PopupManager::Instance()->FrontPopup()->Object()->GetComponentInChildren<Slider>()->Value(), 4);
  EXPECT_TRUE(IsVisible("4 / 20"));
  game.Tap("@Ok");
  game.Wait(1s);

  // Two claimed chests stand for 40 episodes, but only 34 are played; progress would be negative,
  // so it is left out.
  SetProgress(35, 2);
  PopupChestInfo::Show(kBook, {});
  game.Wait(1s);
  EXPECT_FALSE(IsVisible("@Progress"));
}

TEST_F(ChestTest, TheBannerHidesOnlyWhileItsBookEndsBeforeTheNextChest) {
  test::LoadCatalogue();
  const auto banner = ShowTemplate("prizes/ChestBanner")->GetComponent<EndOfDayChestBanner>();
  banner->SetBook("sunmere_4");
  EXPECT_FALSE(banner->Object()->ActiveSelf());
  banner->SetBook(kBook);
  game.Step();
  EXPECT_TRUE(IsVisible("At 20 episodes played"));
}

// A chest every 20 episodes, whatever an older configuration says; the banner opens one that is waiting.
TEST_F(ChestTest, TheTwentiethEpisodeEarnsAChestThatTheBannerOpens) {
  Config::UpdateConfigRemote(R"({"Misc": {"episodesPerChest": 3}})");
  test::LoadCatalogue();
  const auto banner = ShowTemplate("prizes/ChestBanner")->GetComponent<EndOfDayChestBanner>();
  // Episode 20 is next but not yet played, so 19 count and no chest is due.
  SetProgress(20, 0);
  banner->SetBook(kBook);
  game.Step();
  EXPECT_TRUE(IsVisible("At 20 episodes played"));
  EXPECT_FALSE(PopupChest::HasPendingToClaim(kBook));

  SetProgress(21, 0);
  App::Game()->SetGems(0);
  banner->Refresh();
  game.Step();
  EXPECT_TRUE(PopupChest::HasPendingToClaim(kBook));
  banner->OnClick();
  game.Tap("@PopupChest/Open");
  game.Wait(3s);
  game.Tap("@Touch");
  game.Wait(2s);
  EXPECT_EQ(App::Game()->Gems(), 15) << "the prizes of a book's first chest";
  EXPECT_FALSE(PopupChest::HasPendingToClaim(kBook));
  EXPECT_EQ(PopupChest::GetNextGoal(kBook), 40);
  EXPECT_FALSE(banner->Object()->ActiveSelf()) << "the book ends before its second chest";
}

TEST_F(ChestTest, APopupThatComesUpWhileItOpensCostsNoPrize) {
  SetProgress(41, 1);
  App::Game()->SetGems(0);
  PopupChest::Show(kBook, {});
  game.Tap("@PopupChest/Open");
  // Lands within the opening, for which the other tests allow 3 seconds, so the news popup comes
  // up before the prize is paid.
  game.Wait(0.3s);
  PopupInfo::ShowLiteral("News", "Something else");
  game.Wait(3s);
  game.Tap("@Touch");
  game.Wait(2s);
  EXPECT_EQ(App::Game()->Gems(), 25);
  game.Tap("@PopupInfo/Ok");
  game.Wait(2s);
  EXPECT_FALSE(PopupManager::ShowingPopup());
}

}  // namespace
}  // namespace tidemates
