/*
 * Checks the closet's rules on two mounted books: which items a reward releases, what counts as
 * new, which price applies and how options are sorted and offered. Rewards go through
 * Closet::UnlockClosetItem, which changes both the ownership kept by Game and the closet's own
 * release list, so the tests look at both. The new-item marks come from the book information in
 * App::Library, which is cached and has to be read again after the game count changes. The last
 * two tests need no app, as they call plain list functions.
 */
#include "characters/wardrobe/closet.h"

#include "characters/wardrobe/closet_config.h"
#include "characters/wardrobe/closet_options.h"
#include "core/app/app.h"
#include "core/state/game.h"
#include "economy/items/game_item.h"
#include "home/catalogue/library_data.h"
#include "support/app_fixture.h"
#include "support/books.h"

namespace tidemates {
namespace {

using enum ClosetSection;

class ClosetRulesTest : public AppTest {
 protected:
  // The tests go on to treat highward_1, the book mounted last, as the one being read.
  ClosetRulesTest() {
    test::MountBook("sunmere_4");
    test::MountBook("highward_1");
  }

  // The seasons name the books the reward applies to.
  static bool Reward(GameItemType type, std::vector<std::string> seasons) {
    GameItem item(type, 1);
    item.seasons = std::move(seasons);
    return Closet::UnlockClosetItem(item);
  }
  // Without the cache reset, GetBookInfo could answer with information made for the earlier game
  // count.
  static void ReadBookAgain(int games_played) {
    App::Game()->SetGamesPlayed(games_played);
    App::Library()->ResetBooksCache();
    App::Library()->GetBookInfo(App::Book());
  }
};

TEST_F(ClosetRulesTest, ARewardIsMarkedNewEvenBeforeTheLocksWereRead) {
  EXPECT_TRUE(Reward(GameItemType::bikini, {"highward_1"}));
  EXPECT_FALSE(App::Game()->ClosetItem_Locked(swimwear, "6"));
  EXPECT_TRUE(Closet::IsItemNew(swimwear, "6"));
  EXPECT_EQ(Closet::UnlockedSections(), std::vector{swimwear});

  // Swimwear held just this one release, so removing it leaves the section with nothing new.
  Closet::UnlockedRemove(swimwear, "6");
  EXPECT_FALSE(Closet::FindNewItemInSection(swimwear));
}

TEST_F(ClosetRulesTest, ASeasonWithNothingLeftDoesNotCostTheNextItsReward) {
  // Owning item 5 beforehand leaves highward_1 nothing to release for daywear. The reward must
  // still go on to sunmere_4, although the result is false and the current book's release list
  // stays empty.
  App::Game()->ClosetItem_Unlock(daywear, "5", "highward_1");
  EXPECT_FALSE(Reward(GameItemType::daywear, {"highward_1", "sunmere_4"}));
  EXPECT_TRUE(App::Game()->ClosetItem_Owned(daywear, "5", "sunmere_4"));
  EXPECT_EQ(Closet::UnlockedCount(), 0);
}

// Both books hold an item of the same key: each release is its own book's, whichever book is being read, and the
// closet open on the current book hears of its own alone.
TEST_F(ClosetRulesTest, ARewardReleasesTheOtherBooksItemWhole) {
  std::vector<std::string> errors;
  Log::AddListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  const Tracked listener;
  std::vector<std::string> heard;
  Closet::OnUnlock.Subscribe(&listener, [&](const std::string& key) { heard.push_back(key); });

  ASSERT_TRUE(Reward(GameItemType::necklace, {"highward_1", "sunmere_4"}));
  EXPECT_EQ(heard, std::vector<std::string>{"necklace.4"});
  EXPECT_EQ(errors, std::vector<std::string>());
  EXPECT_EQ(Closet::UnlockedCount(), 1);
  // After the change of book the count is 1 again, not 2, because each book has a release list of
  // its own.
  test::MountBook("sunmere_4");
  EXPECT_TRUE(App::Game()->ClosetItem_Owned(necklace, "4", "sunmere_4"));
  EXPECT_TRUE(Closet::UnlockedExistId(necklace, "4"));
  EXPECT_EQ(Closet::UnlockedCount(), 1);
}

TEST_F(ClosetRulesTest, CountsUnseenItemsAndTheReleaseListAsOne) {
  ReadBookAgain(2);
  // Taken from the book's data, so the test holds for however many new items it lists, provided
  // daywear 6 is among them.
  const int unseen = static_cast<int>(App::Library()->GetBookInfo("highward_1")->closetNewItems->size());
  EXPECT_EQ(Closet::HasNewItems(), unseen);
  Closet::MarkItemAsSeen(daywear, "6");
  EXPECT_EQ(Closet::HasNewItems(), unseen - 1);
  // Two releases raise the count by only one, because the unseen items and the releases are
  // counted as a union and not as a sum.
  Reward(GameItemType::sleep, {"highward_1"});
  Reward(GameItemType::earrings, {"highward_1"});
  EXPECT_EQ(Closet::HasNewItems(), unseen);

  // The marks are now another book's, and this book's information comes from the cache.
  App::Library()->GetBookInfo("sunmere_4");
  EXPECT_EQ(Closet::HasNewItems(), unseen);
}

// Rewards release the book's quest-locked items whatever its information says of new ones.
TEST_F(ClosetRulesTest, ABookThatListsNoNewItemsCountsNoRelease) {
  using NewItems = std::optional<std::vector<std::string>>;
  // NewItems() holds no list at all, while std::in_place makes a list that exists but is empty.
  // Only the second lets a release count as new. The cases reward different types because
  // ownership lasts from one round to the next.
  const std::tuple<NewItems, GameItemType, int> cases[] = {{NewItems(), GameItemType::sleep, 0},
                                                           {NewItems(std::in_place), GameItemType::daywear, 1}};
  for (const auto& [new_items, reward, count] : cases) {
    BookInfo info = *App::Library()->GetBookInfo(App::Book());
    info.closetNewItems = new_items;
    // Drops the release of the previous round, which would otherwise make the count below 2.
    Closet::CleanInstance();
    Closet::SetClosetCache(App::Book(), info);
    ASSERT_TRUE(Reward(reward, {App::Book()}));
    EXPECT_EQ(Closet::UnlockedCount(), 1);
    EXPECT_EQ(Closet::HasNewItems(), count) << (new_items ? "an empty list" : "no list");
  }
}

TEST_F(ClosetRulesTest, NothingIsNewInTheFirstGame) {
  // The reading in game one is what matters: going straight to game two, as the counting test
  // does, does find unseen items.
  ReadBookAgain(1);
  ReadBookAgain(2);
  EXPECT_EQ(Closet::HasNewItems(), 0);
}

TEST_F(ClosetRulesTest, RemotePricesWinInTheirOwnBookUntilARecordIsMalformed) {
  // The zero for daywear.4 is a real price and replaces 25. "cheap" is no number, so daywear.6
  // keeps its built-in 25, and daywear.3 stays at 30 because its remote price belongs to
  // sunmere_4.
  ClosetConfig::LoadJson(R"({"highward_1": {"closetPrices": {"daywear.4": 0, "daywear.1": 7, "daywear.6": "cheap"}},
                             "sunmere_4": {"closetPrices": {"daywear.3": 1}}})");
  // An empty record leaves the previous one in force; the malformed one further down discards it,
  // which brings daywear.4 back to 25.
  ClosetConfig::LoadJson("");
  for (const auto& [key, price] :
       Closet::Prices{{"daywear.1", 7}, {"daywear.2", 0}, {"daywear.3", 30}, {"daywear.4", 0}, {"daywear.6", 25}}) {
    EXPECT_EQ(Closet::GetPrice(key, "highward_1"), price) << key;
  }
  ClosetConfig::LoadJson("{");
  EXPECT_EQ(Closet::GetPrice("daywear.4", "highward_1"), 25);
}

TEST(ClosetOptionsTest, SortsNumbersFirstAndLetsListedIdsLead) {
  // The order is numeric, so "10" follows "2"; the repeated "2" appears once and "_", being no
  // number, goes last.
  EXPECT_EQ(SortedOptions({"10", "_", "2", "2", "1"}), (ClosetOptions{"1", "2", "10", "_"}));

  std::vector<ClosetOffer> offers{{"A", 1}, {"C", 3}, {"B", 2}};
  // Listed ids lead in the order of the list, an id without an offer is skipped, and C keeps its
  // place behind them. Whole offers move, so B's price of 2 comes along.
  MoveToFront(offers, {"B", "missing", "A"});
  EXPECT_EQ(offers[0].id + offers[1].id + offers[2].id, "BAC");
  EXPECT_EQ(offers[0].price, 2);
}

TEST(ClosetOptionsTest, OffersAnItemFromItsEpisodeOrOnceOwned) {
  const auto offered = [](int episode) {
    // The callback reports every id but "3" as owned. So "3" has to wait for episode 5, while "7"
    // is offered at once despite its episode 9.
    return OptionsOfEpisode({"3", "7"}, {"3/5", "7/9", "8/soon"}, episode, [](auto& id) { return id != "3"; });
  };
  EXPECT_EQ(offered(4), ClosetOptions{"7"});
  EXPECT_EQ(offered(5), (ClosetOptions{"3", "7"}));
}

}  // namespace
}  // namespace tidemates
