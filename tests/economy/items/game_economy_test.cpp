/*
 * Checks the rules by which items, gems, tickets and configured numbers are accepted, granted,
 * saved and reported. Amounts are judged one by one and again as a whole grant, before a balance
 * moves. The store object keeps the balances; what it did is read back from its getters, the log,
 * the preferences, the saved file and the analytics events. Tickets are the balance that items of
 * the kind lives change, and their refill and the infinite period follow the virtual clock.
 */
#include <climits>

#include "core/app/signals.h"
#include "core/config/config.h"
#include "core/state/player_file.h"
#include "core/time/network_time.h"
#include "core/time/server_time.h"
#include "economy/gifts/seasonal_gift.h"
#include "economy/items/game_item.h"
#include "economy/items/store_icon.h"
#include "economy/items/unsettled_grants.h"
#include "economy/quests/quest_keys.h"
#include "economy/store/iap.h"
#include "engine/base/preferences.h"
#include "integrations/analytics/analytics.h"
#include "support/analytics_events.h"
#include "support/app_fixture.h"

namespace tidemates {
namespace {

class EconomyTest : public AppTest {
 protected:
  // The reference is bound after the AppTest base has been constructed, so the app it asks for the
  // store has been set up by then.
  Game& store = *App::Game();
};

// The kind follows from the key alone. The type 1 in the first record is ignored, and 8 is written
// back because the key is lives. Keys are case-sensitive, so "Gems" has no kind and the item is
// invalid.
TEST(GameItem, TakesItsKindFromItsExactKey) {
  const auto items = FromJson<std::vector<GameItem>>(ParseJson(
      R"([{"key": "lives", "quantity": 1, "type": 1}, {"key": "Gems"}, {"key": "110", "seasons": ["sunmere_4"]}])"));
  EXPECT_EQ(DumpJson(ToJson(items[0])), R"({"key":"lives","quantity":1,"type":8})");
  EXPECT_EQ(items[1].type(), GameItemType::none);
  EXPECT_FALSE(items[1].IsValid());
  EXPECT_TRUE(items[2].IsCloset());
}

// Every part of the game reads a kind from its row: a row without its picture or its names shows or counts nothing.
TEST_F(EconomyTest, EveryKindThatIsGrantedHasItsPictureAndABalanceItsNames) {
  for (const ItemKind& kind : kItemKinds) {
    SCOPED_TRACE(kind.name);
    EXPECT_EQ(ParseEnum<GameItemType>(kind.name), kind.type);
    // A row whose most is 0 allows no amount at all, so it needs neither a picture nor names. The
    // name must still parse back to the kind, which is checked before this.
    if (kind.most == 0) continue;
    EXPECT_TRUE(ItemPicture(kind.type));
    if (kind.grant == ItemGrant::balance) EXPECT_FALSE(kind.balance.empty() || kind.currency.empty());
  }
}

// Both ends of a range belong to it: 1 and 100'000 gems pass, 0 and 100'001 do not. An unknown key
// is refused even with an ordinary quantity such as 5.
TEST_F(EconomyTest, AnAmountOutsideItsKindsRangeIsRefusedWhateverItsSource) {
  const struct {
    std::string_view key;
    int quantity;
    bool grantable;
  } cases[] = {{"gems", 1, true},
               {"gems", 100'000, true},
               {"gems", 0, false},
               {"gems", -1'000'000, false},
               {"gems", 100'001, false},
               {"lives", 1'000, true},
               {"lives", -5, false},
               {"lives_infinite", 43'200, true},
               {"lives_infinite", -30, false},
               {"shoes", 1, true},
               {"diamonds", 5, false},
               {"jackpot", 5, false},
               {"0", 5, false}};
  for (const auto& [key, quantity, grantable] : cases) {
    SCOPED_TRACE(fmt::format("{} {}", quantity, key));
    // The log is cleared for each case, since a refusal left by an earlier one would satisfy the
    // check below.
    ClearLog();
    GameItem item;
    item.key = key;
    item.quantity = quantity;
    EXPECT_EQ(IsGrantable(item, "The test's source"), grantable);
    EXPECT_EQ(Logged("The test's source offers"), !grantable);
  }

  // A grant that its source let through moves nothing either.
  store.SetGems(500);
  store.SetTickets(2);
  store.ItemAdd(GameItem(GameItemType::gems, -1'000'000), "REWARDINBOX");
  store.ItemAdd(GameItem(GameItemType::lives, -5), "REWARDINBOX");
  EXPECT_EQ(store.Gems(), 500);
  EXPECT_EQ(store.Tickets(), 2);
  EXPECT_TRUE(Logged("REWARDINBOX offers -1000000 gems, which is refused"));
  // Nor one that a record of the cloud's save brings again.
  UnsettledGrants::Apply(
      {.items = {GameItem(GameItemType::gems, -400), GameItem(GameItemType::lives, -2)}, .source = "REWARDINBOX"});
  EXPECT_EQ(store.Gems(), 500);
  EXPECT_EQ(store.Tickets(), 2);

  // Nor does a price that would pay the player.
  bool failed = false;
  // A price of -50 would raise the balance from 500 to 550. The failure callback has to run before
  // the call returns, as no frame is stepped before it is checked.
  store.TryConsumeGems(-50, "CHOICE", "", [] { FAIL(); }, [&failed] { failed = true; });
  EXPECT_TRUE(failed);
  EXPECT_EQ(store.Gems(), 500);
}

// Items that each lie in their range may still pass it together, or hold more than a grant may.
TEST_F(EconomyTest, AGrantIsBoundedAsAWholeAndRefusedWhole) {
  const auto repeated = [](std::size_t count, GameItem item) { return std::vector<GameItem>(count, item); };
  const GameItem gems(GameItemType::gems, 100'000);
  const struct {
    std::vector<GameItem> items;
    std::string_view fault;  // empty when grantable
  } cases[] = {
      {repeated(1, gems), ""},
      {{GameItem(GameItemType::gems, 60'000), GameItem(GameItemType::gems, 40'000)}, ""},
      {repeated(kMostItemsOfAGrant, GameItem(GameItemType::lives, 1)), ""},
      {{}, ""},
      {repeated(2, gems), "its 200000 gems together pass 100000"},
      {repeated(100, gems), "it holds 100 items, more than 6"},
      {repeated(kMostItemsOfAGrant + 1, GameItem(GameItemType::gems, 1)), "it holds 7 items, more than 6"},
      {repeated(2, GameItem(GameItemType::lives_infinite, 30'000)), "its 60000 lives_infinite together pass 43200"},
  };
  for (const auto& [items, fault] : cases) {
    // The trace is cut to 120 characters because the longest case writes out 100 items.
    SCOPED_TRACE(DumpJson(ToJson(items)).substr(0, 120));
    ClearLog();
    // The number of items is judged before their sum: 100 items of 100'000 gems break both rules,
    // and the log names the count. An empty list is grantable, and a sum exactly on the bound,
    // such as 60'000 + 40'000, passes.
    EXPECT_EQ(IsGrantableWhole(items, "The test's pack"), fault.empty());
    if (!fault.empty()) EXPECT_TRUE(Logged(fmt::format("The test's pack is refused whole: {}", fault)));
    // KeepGrantable edits the list it is given, so it works on a copy. It either leaves the list
    // as it was and returns true, or, when the whole is refused, empties it and returns false.
    std::vector<GameItem> kept = items;
    EXPECT_EQ(KeepGrantable(kept, "The test's pack"), fault.empty());
    EXPECT_EQ(kept, fault.empty() ? items : std::vector<GameItem>());
  }
  // What is dropped item by item is dropped before the whole is judged.
  std::vector<GameItem> mixed = {gems, GameItem(GameItemType::gems, -100'000), GameItem(GameItemType::lives, 2)};
  // False means that something was dropped, not that nothing is left. Without the negative item
  // the list holds 100'000 gems and 2 lives, which just fits, so these two stay.
  EXPECT_FALSE(KeepGrantable(mixed, "The test's pack"));
  EXPECT_EQ(mixed, (std::vector{gems, GameItem(GameItemType::lives, 2)}));

  // And at the grant itself.
  store.SetGems(500);
  // ItemsAdd applies the same bound itself, so a caller that has not filtered its list still
  // cannot grant 200 items.
  EXPECT_FALSE(store.ItemsAdd(repeated(200, gems), "IAP_pack"));
  EXPECT_EQ(store.Gems(), 500);
  EXPECT_TRUE(Logged("IAP_pack is refused whole: it holds 200 items"));
}

// However many items a grant holds, each balance changes once and is reported once.
TEST_F(EconomyTest, AGrantOfManyItemsIsOneChangeAndOneReportOfEachBalance) {
  Analytics::Initialized();
  store.SetGems(10);
  store.SetTickets(0);
  int changes = 0;
  Game::OnGemsChange.Subscribe(ProcessOwner(), [&changes](int) { ++changes; });
  EXPECT_TRUE(store.ItemsAdd(
      {GameItem(GameItemType::gems, 1), GameItem(GameItemType::gems, 2), GameItem(GameItemType::lives, 1),
       GameItem(GameItemType::gems, 3), GameItem(GameItemType::lives, 1), GameItem(GameItemType::lives_infinite, 30)},
      "IAP_pack"));
  // The three gem items add up to 1 + 2 + 3 = 6, which takes 10 to 16 in one change. Listeners
  // never see the sums in between.
  EXPECT_EQ(store.Gems(), 16);
  EXPECT_EQ(changes, 1);
  // The quantity of infinite lives is in minutes: 30 of them last 30 * 60 = 1800 seconds. They
  // have no entry among the currency events expected below.
  EXPECT_GE(store.InfiniteTicketsTS(), NetworkTime::NowTS() + 30 * 60);
  Json reported = Json::array();
  for (const Json& parameters : AnalyticsEvents("earn_virtual_currency")) {
    reported.push_back({Member(parameters, "virtual_currency_name"), Member(parameters, "value")});
  }
  EXPECT_EQ(reported, Json::parse(R"([["GEM", 6], ["TICKET", 2]])"));
}

TEST_F(EconomyTest, AConfigurationThatMakesNoSenseFallsBackToItsDefaults) {
  // Every value here is a number of the right form but outside its range, and each getter must
  // answer with its own default rather than with the nearest bound. A most of 1000000000 lives
  // becomes 2, for example.
  Config::UpdateConfigRemote(
      R"({"Lives": {"maxLives": 1000000000, "minutesToRecover": 0},
          "Misc": {"restartEpisodeCost": -3, "gameUpdateRewardGems": -250, "shareAppRewardJSON": "[{'key':'gems','quantity':-75}]"},
          "Narrative": {"gemsPremiumChoice": -10}})");
  EXPECT_EQ(Config::TicketsMaxAmount(), 2);
  EXPECT_EQ(Config::TicketsMinutesToRecover(), 120);
  EXPECT_EQ(Config::RestartEpisodeCost(), 1);
  EXPECT_EQ(Config::GetGameUpdateGems(), 250);
  EXPECT_EQ(Config::GetShareAppReward(), std::vector{GameItem(GameItemType::gems, 75)});
  EXPECT_EQ(Config::PremiumOptionPrice({}), 10);
  EXPECT_TRUE(Logged("The configured most tickets is 1000000000 lives, which is refused for 2"));

  // Sensible values are taken as they are. A cost of 0 belongs to the range and means a free
  // restart, so it must not be mistaken for an unset value.
  Config::UpdateConfigRemote(
      R"({"Lives": {"maxLives": 5, "minutesToRecover": 30}, "Misc": {"restartEpisodeCost": 0}})");
  EXPECT_EQ(Config::TicketsMaxAmount(), 5);
  EXPECT_EQ(Config::TicketsMinutesToRecover(), 30);
  EXPECT_EQ(Config::RestartEpisodeCost(), 0);
}

// Each number of no kind has a range of its own: a daily set due at once would pay again, one due in a century never.
TEST_F(EconomyTest, AConfiguredNumberOutOfItsRangeFallsBackToItsDefault) {
  const struct {
    std::string_view record;
    // A plain function pointer holds the getters as well as the lambdas, which capture nothing and
    // supply the season for getters that need one.
    int (*read)();
    int expected;
  } cases[] = {
      {R"({"Game": {"dailyRefreshHours": 0}})", Config::GetDailyQuestRefreshHours, 24},
      {R"({"Game": {"dailyRefreshHours": 1000000}})", Config::GetDailyQuestRefreshHours, 24},
      {R"({"Game": {"dailyRefreshHours": 48}})", Config::GetDailyQuestRefreshHours, 48},
      {R"({"Game": {"dailyRefreshHours": "12"}})", Config::GetDailyQuestRefreshHours, 24},
      {R"({"Lives": {"minutesToRecover": -30}})", Config::TicketsMinutesToRecover, 120},
      {R"({"Misc": {"minutesBetweenInboxFetch": -1}})", Config::MinutesBetweenInboxFetch, 60},
      {R"({"Misc": {"minutesBetweenInboxFetch": 0}})", Config::MinutesBetweenInboxFetch, 0},
      {R"({"Misc": {"rateUsNextTimesIncrement": 9223372036854775807}})", Config::RateUsNextTimesIncrement, 6},
      {R"({"CharacterCards": {"sunmere_4": 2000000000}})", [] { return Config::GetMaxCharacterCards("sunmere_4"); }, 9},
      {R"({"ETMeter": {"sunmere_4": {"etMeterInfoEpisode": 7}}})",
       [] { return Config::ETmeterinfoEpisode("sunmere_4"); }, 7},
  };
  for (const auto& [record, read, expected] : cases) {
    SCOPED_TRACE(record);
    // The cases run in order on the same configuration, which shows where a refusal falls back to.
    // After 48 hours have been accepted, the text "12" gives 24, the default, and not the 48 of
    // the record before. A number too large for an int must be refused before it is narrowed.
    Config::UpdateConfigRemote(record);
    EXPECT_EQ(read(), expected);
  }
  EXPECT_TRUE(
      Logged("The configured Game/dailyRefreshHours is 1000000, which is refused for 24: it must be a whole "
             "number from 1 to 168"));
  EXPECT_TRUE(Logged("The configured CharacterCards/sunmere_4 is 2000000000, which is refused for 9"));
}

TEST_F(EconomyTest, BalancesNeitherOverflowNorGoBelowZero) {
  int spent = 0;
  App::signals.On<SpentGemsSignal>().Subscribe(ProcessOwner(),
                                               [&](const SpentGemsSignal& signal) { spent = signal.gemsSpent; });
  // The player starts with 20 gems, so a spend of 50 stops at 0. The signal carries the 20 that
  // really left the balance, not the 50 asked for.
  store.GemsAdd(-50, "X");
  EXPECT_EQ(store.Gems(), 0);
  EXPECT_EQ(spent, 20);
  EXPECT_EQ(Prefs::GetString(Constants::PREFS_LAST_GEM_SPENT), std::to_string(NetworkTime::NowTS()));

  // With 10 gems already there, adding INT_MAX would pass the largest int and wrap to a negative
  // balance. It has to stop at INT_MAX.
  store.SetGems(10);
  for (const GameItemType kind : {GameItemType::gems, GameItemType::lives, GameItemType::lives_infinite}) {
    store.ItemAdd(GameItem(kind, INT_MAX), "X");
  }
  EXPECT_EQ(store.Gems(), INT_MAX);
  EXPECT_EQ(store.Tickets(), INT_MAX);
  EXPECT_TRUE(store.InfiniteTickets());
}

// What the success does next joins the payment's commit.
TEST_F(EconomyTest, PaysAndSavesBeforeItReportsSuccess) {
  bool paid = false;
  // The flag becomes true only if the callback runs, finds the balance at 0 and reads the same 0,
  // stored as text, from the saved file. The store stays dirty until the flush, so whatever the
  // callback saves can go out in the same commit.
  store.TryConsumeGems(20, "X", "test", [&] {
    paid = store.Gems() == 0 && PlayerFile::Read(Game::SAVEGAME_ENCRYPTED_FILE).value()["status"]["gems"] == "0";
  });
  EXPECT_TRUE(paid);
  EXPECT_TRUE(store.Dirty());
  FileCommit::Flush();
  EXPECT_FALSE(store.Dirty());
}

TEST_F(EconomyTest, TheRefillCountsFromLeavingTheFullState) {
  // The first ticket spent from the full 2 starts the refill, and the second must not restart it.
  // Two tickets take 2 * 120 * 60 = 14'400 seconds, of which 1000 have passed, which leaves
  // 13'400.
  store.TicketsAdd(-1, "X");
  const std::int64_t origin = store.TicketsOriginTS();
  EXPECT_EQ(origin, ServerTime::CurrentServerTime());
  game.GetClock().Advance(1000s);
  store.TicketsAdd(-1, "X");
  EXPECT_EQ(store.TicketsOriginTS(), origin);
  EXPECT_EQ(store.SecondsToFullTickets(), 13'400);
}

TEST_F(EconomyTest, ReportsAGemSpendAsTheAmountAndATicketSpendAsTheChange) {
  Analytics::Initialized();
  store.GemsAdd(-5, "red hat");
  store.GemsAdd(3, "PRIZE");
  store.TicketsAdd(-1, Analytics::ISOURCE_UNLOCKEPISODE);
  store.TicketsAdd(2, "timeRecover");
  store.GemsAdd(-4, "");

  struct Reports {
    const char* event;
    const char* tag;  // the parameter that carries the caller's tag
    Json changes;     // currency, value and tag of each event, oldest first
  };
  // Spent gems are reported as a positive amount, 5, but a spent ticket as the signed change, -1.
  // The tag travels in item_name for a spend and in source_id for an earning, and loses its
  // spaces: "red hat" arrives as "redhat".
  for (const Reports& expected : {
           Reports{"spend_virtual_currency", "item_name", {{"GEM", 5, "redhat"}, {"TICKET", -1, "UNLOCKEPISODE"}}},
           Reports{"earn_virtual_currency", "source_id", {{"GEM", 3, "PRIZE"}, {"TICKET", 2, "timeRecover"}}},
       }) {
    Json reported = Json::array();
    for (const Json& parameters : AnalyticsEvents(expected.event)) {
      reported.push_back(
          {Member(parameters, "virtual_currency_name"), Member(parameters, "value"), Member(parameters, expected.tag)});
    }
    EXPECT_EQ(reported, expected.changes) << expected.event;
  }
}

TEST_F(EconomyTest, RepairsTheTicketBalance) {
  // The preference is the fallback for a save without tickets. A negative count in the save gives
  // the default most, 2, and leaves the preference alone, so the empty save that follows still
  // finds 5 and writes it into its own record.
  Prefs::SetInt(Constants::PREFS_TICKETS, 5);
  store.SetSavegame(ParseJson(R"({"status": {"tickets": "-3"}})"));
  EXPECT_EQ(store.Tickets(), 2);
  store.SetSavegame(Json::object());
  EXPECT_EQ(store.Tickets(), 5);
  EXPECT_EQ(store.Savegame()["status"]["tickets"], "5");
}

TEST_F(EconomyTest, InfiniteLivesFillExtendAndEnd) {
  const std::int64_t start = NetworkTime::NowTS();
  const GameItem half_an_hour(GameItemType::lives_infinite, 30);
  store.SetTickets(0);
  store.ItemAdd(half_an_hour, "X");
  game.GetClock().Advance(600s);
  // The second half hour is added to the end of the first, not to the present: 1800 + 1800 = 3600
  // seconds from the start, although 600 have already passed.
  store.ItemAdd(half_an_hour, "X");
  EXPECT_EQ(store.InfiniteTicketsTS(), start + 3600);
  // A ticket spent during the infinite period costs nothing. The balance reads 2, although it was
  // set to 0, because the grant filled it up.
  store.TicketsAdd(-1, "X");
  EXPECT_EQ(store.Tickets(), 2);

  // 600 + 3000 seconds bring the clock exactly to the end. That second no longer belongs to the
  // period, so the next ticket is paid for.
  game.GetClock().Advance(3000s);
  store.TicketsAdd(-1, "X");
  EXPECT_EQ(store.Tickets(), 1);
}

TEST_F(EconomyTest, TheFirstMatchingGiftProfileDecidesAndEveryMatchingOneCounts) {
  SeasonalGift::SeasonalGiftData gift;
  gift.Key = "Spring";
  // The last two numbers of a profile are the seconds to wait between claims and the most claims
  // it allows. The profile "all" allows two claims, an hour apart: 3599 seconds after the first is
  // too early, 3600 is enough.
  gift.Profiles = {{"unset", "", 0, 9}, {"rich", "{gems>100}", 0, 9}, {"all", "True", 3600, 2}};
  EXPECT_TRUE(store.SeasonalGiftsAreAvailable(gift));
  store.ClaimSeasonalGifts(gift);
  game.GetClock().Advance(3599s);
  EXPECT_FALSE(store.SeasonalGiftsAreAvailable(gift));
  game.GetClock().Advance(1s);
  EXPECT_TRUE(store.SeasonalGiftsAreAvailable(gift));

  // With 500 gems the profile "rich" matches first, yet the claim also counts for "all", its
  // second. Back at 0 gems and with the hour over, "all" has used up its limit.
  store.SetGems(500);
  store.ClaimSeasonalGifts(gift);
  store.SetGems(0);
  game.GetClock().Advance(3600s);
  EXPECT_FALSE(store.SeasonalGiftsAreAvailable(gift));
}

TEST_F(EconomyTest, RecordsQuestsAndTheStarterOffer) {
  store.SaveQuestProgress(QuestGroup::global, QuestCategory::firstEP, 4);
  store.SaveQuestClaim(QuestGroup::daily, QuestCategory::episodes);
  // The line above recorded the first claim, so this one returns 2, the number of claims so far.
  EXPECT_EQ(store.SaveQuestClaim(QuestGroup::daily, QuestCategory::episodes), 2);
  store.SetDailyQuestGroup({"daily1", 77});
  EXPECT_EQ(store.GetDailyQuestGroup().unlockTS, 77);
  EXPECT_EQ(store.Peek(store.questprogress()),
            ParseJson(R"({"firstep": "4", "daily_episodes_tier": "2", "dailygroup": "daily1;77"})"));

  IAP::onPurchase.Raise("com.example.gems1");
  EXPECT_FALSE(store.StarterOfferPurchased());
  // The starter offer is recognized within the longer product name and whatever the case of its
  // letters.
  IAP::onPurchase.Raise("com.example.Offer_Starter");
  EXPECT_TRUE(store.StarterOfferPurchased());
}

}  // namespace
}  // namespace tidemates
