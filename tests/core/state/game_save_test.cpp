#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "core/config/config.h"
#include "core/state/encrypter.h"
#include "core/state/player_file.h"
#include "core/time/network_time.h"
#include "economy/items/early_grants.h"
#include "economy/items/game_item.h"
#include "economy/items/initial_values.h"
#include "engine/base/strings.h"
#include "engine/platform/platform.h"
#include "support/app_fixture.h"
#include "support/stopped_writes.h"

namespace tidemates {
namespace {

class SaveTest : public UnstartedAppTest {
 protected:
  static Path File(std::string_view name = Game::SAVEGAME_ENCRYPTED_FILE) {
    return App::GetPersistentPath(name, {"Data"});
  }
  static Json Stored() { return PlayerFile::Read(Game::SAVEGAME_ENCRYPTED_FILE).value_or(Json()); }
  // The tree on disk, without what the frame's commit still holds.
  static Json OnDisk() {
    const std::string text = ReadFile(File()).value_or("");
    return TryParseJson(Encrypter::TryDecrypt(WithoutByteOrderMark(text), Constants::PASS_PHRASE()).value_or(""))
        .value_or(Json());
  }

  void Launch() {
    StartApp();
    App::Game()->CheckForInitialValues();
    FileCommit::Flush();
  }
};

TEST_F(SaveTest, WritesTheEncryptedCompactTreeWithItsSummary) {
  Launch();
  const Ref<Game> store = App::Game();
  const std::string created = store->CreationTS();
  store->SetGems(35);
  store->SetTickets(4);
  store->SetGamesPlayed(12);
  store->TicketEpisodesSet("highward_1", 7);
  game.GetClock().Advance(1h);
  store->Save();
  EXPECT_TRUE(store->Dirty());
  game.Step();
  EXPECT_FALSE(store->Dirty());

  EXPECT_EQ(store->Summary(), "35;4;12;highward_1;7");
  EXPECT_EQ(store->TimestampLong(), NetworkTime::NowTS());
  EXPECT_EQ(created, std::to_string(NetworkTime::NowTS() - 3600));
  EXPECT_EQ(store->CreationTS(), created);
  const std::string file = ReadFile(File()).value();
  ASSERT_TRUE(file.starts_with("\xEF\xBB\xBF"));
  EXPECT_EQ(Encrypter::DecryptRijndael(file.substr(3), "Wd8QmTf3GhXc7NbR2sKvYz9JpLe4HaUq"), store->Savegame().dump());

  RestartApp();
  EXPECT_EQ(App::Game()->Gems(), 35);
}

TEST_F(SaveTest, SavesWithoutRemoteValuesOnceTheLaunchIsOver) {
  StartApp();
  App::Game()->SetGamesPlayed(2);
  App::Game()->Save(true);
  App::Game()->CheckForInitialValues();
  EXPECT_FALSE(exists(File()));
  App::Game()->Save();
  EXPECT_EQ(Stored()["status"]["gamesplayed"], "2");
}

TEST_F(SaveTest, OnlyAForcedSaveStampsDuringTheLaunch) {
  ASSERT_TRUE(
      WriteFile(File("savegame.json"), R"({"progress": {"timestamp": "100"}, "library": {"": {}}, "levels": {}})"));
  StartApp();
  InitialValues::LoadJson("{}");
  App::Game()->Save();
  EXPECT_EQ(Stored()["progress"]["timestamp"], "100");
  EXPECT_FALSE(Stored().contains("levels"));
  EXPECT_FALSE(Stored()["library"].contains(""));
  App::Game()->Save(true);
  EXPECT_EQ(Stored()["progress"]["timestamp"], std::to_string(NetworkTime::NowTS()));
}

TEST_F(SaveTest, GivesTheRemoteBalancesToANewPlayerOnce) {
  StartApp();
  InitialValues::LoadJson(R"({"gems": 50, "tickets": 1})");
  const Ref<Game> store = App::Game();
  store->CheckForInitialValues();
  EXPECT_EQ(store->Gems(), 50);
  EXPECT_EQ(store->Tickets(), 1);
  EXPECT_EQ(store->TicketsOriginTS(), NetworkTime::NowTS());

  store->SetGems(20);
  store->SetTickets(2);
  store->CheckForInitialValues();
  EXPECT_EQ(store->Gems(), 20);
  EXPECT_EQ(store->Tickets(), 2);
}

// The starting gems replace the built-in 20 of a new player, and keep what was granted or spent before they came; a
// stored tree without the new player's mark keeps today's rule.
TEST_F(SaveTest, TheStartingGemsReplaceOnlyTheBuiltInBalance) {
  StartApp();
  InitialValues::LoadJson(R"({"gems": 50})");
  const Ref<Game> store = App::Game();
  struct Case {
    bool new_player;
    int gems_before;
    int expected;
  };
  for (const Case& c :
       {Case{true, 20, 50}, Case{true, 60, 90}, Case{true, 5, 35}, Case{false, 20, 50}, Case{false, 60, 60}}) {
    SCOPED_TRACE(testing::Message() << c.new_player << " " << c.gems_before);
    store->ReloadDefault(false);
    if (!c.new_player) {
      Json tree = store->Savegame();
      tree.erase("prefs");
      store->SetSavegame(std::move(tree));
    }
    store->SetGems(c.gems_before);
    store->CheckForInitialValues();
    EXPECT_EQ(store->Gems(), c.expected);
    store->CheckForInitialValues();
    EXPECT_EQ(store->Gems(), c.expected);
  }
}

// Each amount is held to its kind's range, and one out of it leaves the balance as it was, told: also a new player's
// balance that holds more than the built-in gems, which an amount read as the balance would have doubled.
TEST_F(SaveTest, StartingAmountsOutOfTheirRangeLeaveTheBalances) {
  StartApp();
  InitialValues::LoadJson(R"({"gems": 2147483647, "tickets": 1001})");
  const Ref<Game> store = App::Game();
  store->SetGems(25);
  store->CheckForInitialValues();
  EXPECT_EQ(store->Gems(), 25);
  EXPECT_EQ(store->Tickets(), Config::TicketsMaxAmount());
  EXPECT_TRUE(Logged("The initial gems is 2147483647 gems, which is refused for 25"));
  EXPECT_TRUE(Logged("The initial tickets is 1001 lives, which is refused for 2"));
}

// What was granted before the remote gems came is kept with them, up to the most that a balance holds.
TEST_F(SaveTest, TheStartingGemsAddedToALargeBalanceStopAtTheMost) {
  StartApp();
  InitialValues::LoadJson(R"({"gems": 100000, "tickets": 1e30})");
  const Ref<Game> store = App::Game();
  store->SetGems(2'147'483'600);
  store->CheckForInitialValues();
  EXPECT_EQ(store->Gems(), kMaxBalance);
  EXPECT_EQ(store->Tickets(), Config::TicketsMaxAmount());
  EXPECT_TRUE(Logged("The initial tickets are 1e+30, which is refused"));
}

// Another balance starts at its row's member of the first record that holds it as a number, held to its kind's range,
// else at its row's amount. The game ships no such balance, so the rows of tickets and gems stand in for one.
TEST_F(SaveTest, AnotherBalanceStartsAtItsRowsMemberOfTheFirstRecordThatHoldsIt) {
  StartApp();
  InitialValues::LoadJson(R"({"tickets": "9"})");
  InitialValues::LoadJson(R"({"tickets": 3})");
  InitialValues::LoadJson(R"({"gems": 100001, "tickets": 7})");
  EXPECT_EQ(InitialValues::Amount(GameItemType::lives), 3);
  EXPECT_EQ(InitialValues::Amount(GameItemType::gems), 0);
  EXPECT_TRUE(Logged("The initial gems is 100001 gems, which is refused for 0"));
}

TEST_F(SaveTest, KeepsADamagedFileAsideAndStartsFromTheDefault) {
  Launch();
  const std::string good = ReadFile(File()).value();
  for (const std::string& damaged :
       {good.substr(0, good.size() / 2), Encrypter::EncryptRijndael("{}", "another phrase"),
        Encrypter::EncryptRijndael("[1]", Constants::PASS_PHRASE())}) {
    ASSERT_TRUE(WriteFile(File(), damaged));
    RestartApp();
    EXPECT_EQ(App::Game()->Version(), "1");
    App::Game()->CheckForInitialValues();
    FileCommit::Flush();

    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(File().parent_path())) {
      copies += ReadFile(entry) == damaged ? 1 : 0;
    }
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(Stored()["status"]["gems"], "20");
  }
}

TEST_F(SaveTest, AFullDiskLeavesTheOldTreeAndTheGameTriesAgain) {
  Launch();
  game.Wait(2s);
  App::Game()->SetGems(99);

  rlimit unlimited{};
  getrlimit(RLIMIT_FSIZE, &unlimited);
  const rlimit tiny{.rlim_cur = 100, .rlim_max = unlimited.rlim_max};
  std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &tiny);
  App::Game()->Save();
  game.Wait(3s);
  EXPECT_TRUE(Logged("Could not write "));
  EXPECT_EQ(OnDisk()["status"]["gems"], "20");
  EXPECT_TRUE(App::Game()->Dirty());
  setrlimit(RLIMIT_FSIZE, &unlimited);

  game.Wait(3s);
  EXPECT_EQ(OnDisk()["status"]["gems"], "99");
  EXPECT_FALSE(App::Game()->Dirty());
}

// The system kills a process that writes past its size limit, so each limit is a death at that byte of the save.
TEST_F(SaveTest, AKillInTheMiddleOfASaveLeavesAWholeTree) {
  Launch();
  const auto size = static_cast<rlim_t>(file_size(File()));
  for (const rlim_t limit : {rlim_t{0}, size / 2, size - 1, size * 2}) {
    const pid_t child = fork();
    if (child == 0) {
      const rlimit no_core{0, 0};
      const rlimit cut{limit, limit};
      setrlimit(RLIMIT_CORE, &no_core);
      setrlimit(RLIMIT_FSIZE, &cut);
      App::Game()->SetGems(99);
      App::Game()->Save();
      FileCommit::Flush();
      raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const bool cut_short = limit < size;
    EXPECT_EQ(WTERMSIG(status), cut_short ? SIGXFSZ : SIGKILL);
    EXPECT_EQ(Stored()["status"]["gems"], cut_short ? "20" : "99");
  }
}

// A store order reported while the launch still waits for the remote initial values: its grant, and the pending
// purchase that it consumes in the same frame.
TEST_F(SaveTest, AGrantBeforeTheTreeMayBeWrittenIsKeptOnceAcrossAStopAtAnyWrite) {
  StartApp();
  FileCommit::Flush();
  const auto grant = [] {
    App::Game()->ItemAdd(GameItem(GameItemType::gems, 40), "IAP_gems1");
    PlayerFile::Write("pending.dat", {{"pendingPurchases", Json::array()}});
    App::Game()->Save();
    FileCommit::Flush();
  };
  // The launch that follows a stop, and what it finds: the balance and whether the purchase was consumed.
  const auto launch = [this] {
    FileCommit::Hold(Platform::Current().Folders().root);
    RestartApp();
    FileCommit::Flush();
    return std::pair(App::Game()->Gems(), PlayerFile::Exists("pending.dat"));
  };
  const auto steps_until_stop = [&](int stop_at) { return StoppedAtWrite(stop_at, grant); };

  const auto forget = [&] {
    std::filesystem::remove(File(EarlyGrants::kFile));
    std::filesystem::remove(File("pending.dat"));
    launch();
  };

  const int steps = steps_until_stop(0);
  forget();
  // Two files, the record and two renames.
  ASSERT_EQ(steps, 5);
  for (int stop_at = 1; stop_at <= steps; ++stop_at) {
    SCOPED_TRACE(stop_at);
    steps_until_stop(stop_at);
    EXPECT_THAT(launch(), testing::AnyOf(std::pair(20, false), std::pair(60, true)));
    // Another stop, before anything could be written, applies it again over the same old tree.
    EXPECT_EQ(launch(), launch());
    forget();
  }

  steps_until_stop(steps + 1);
  EXPECT_EQ(launch(), std::pair(60, true));
  // The starting gems, once they come, replace the built-in 20 and keep the pack.
  InitialValues::LoadJson(R"({"gems": 50})");
  App::Game()->CheckForInitialValues();
  FileCommit::Flush();
  EXPECT_EQ(Stored()["status"]["gems"], "90");
  EXPECT_FALSE(exists(File(EarlyGrants::kFile)));
  EXPECT_EQ(launch().first, 90);
}

TEST_F(SaveTest, ARefusedUploadKeepsItsPaths) {
  Launch();
  App::Game()->SetGems(5);
  App::Game()->Save();
  game.Wait(1.5s);
  EXPECT_EQ(App::Game()->dictToUpload().at("/status/gems"), "5");
  EXPECT_EQ(App::Game()->dictToUpload().at("/progress/summary"), "5;2;0;highward_1;1");
}

TEST_F(SaveTest, TakesThePurchaseFactsInEitherSpelling) {
  Launch();
  const Ref<Game> store = App::Game();
  store->CopyPurchaseFacts(ParseJson(R"({"payer": false, "purchasecount": "x", "lastpurchasedproductid": "gems2",
                                         "lastpurchasevalueUSD": 4.5, "lastpurchasevalueusd": "1"})"));
  EXPECT_FALSE(store->Payer());
  EXPECT_EQ(store->IAPPurchaseCount(), 0);
  EXPECT_EQ(store->LastPurchasedProductId(), "gems2");
  EXPECT_EQ(store->LastPurchaseValueInUsd(), 4.5f);
  store->CopyPurchaseFacts(ParseJson(R"({"payer": "TRUE"})"));
  EXPECT_TRUE(store->Payer());
}

}  // namespace
}  // namespace tidemates
