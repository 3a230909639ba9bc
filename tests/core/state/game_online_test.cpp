// The state store with the backend and the catalogue around it.
#include "engine/ui/label.h"
#include "online/backend/firebase_manager.h"
#include "support/books.h"
#include "support/online_fixture.h"

namespace tidemates {
namespace {

class GameOnlineTest : public OnlineTest {
 protected:
  GameOnlineTest() {
    Launch();
    App::Game()->CheckForInitialValues();
    game.Wait(2s);
  }
};

TEST_F(GameOnlineTest, AnIdLabelShowsTheSignedInPlayer) {
  // An empty id would match an empty label, so the comparison below needs this first.
  ASSERT_NE(FirebaseManager::PlayerId(), "");
  EXPECT_EQ(Show("<Label><IdLabel/></Label>")->GetComponent<Label>()->Text(), FirebaseManager::PlayerId());
}

TEST_F(GameOnlineTest, SavesInQuickSuccessionEndInOneUpload) {
  App::Game()->SetGems(7);
  App::Game()->Save();
  game.Wait(0.7s);
  App::Game()->PlayerNameSet("highward_1", "Robin");
  App::Game()->Save();
  game.Wait(0.7s);
  // The first save is 1.4 s old and the second 0.7 s, and nothing has gone up yet: the second save
  // restarted the delay, which ends within the next second.
  EXPECT_NE(Cloud("$uid/status/gems"), "7");

  game.Wait(1s);
  EXPECT_EQ(Cloud("$uid/status/gems"), "7");
  EXPECT_EQ(Cloud("$uid/library/highward_1/name"), "Robin");
  EXPECT_EQ(Cloud("$uid/progress/timestamp"), App::Game()->Timestamp());
  EXPECT_TRUE(App::Game()->dictToUpload().empty());
}

TEST_F(GameOnlineTest, FetchesThePurchaseFactsOrFailsWithoutSaving) {
  SetCloud("$uid/status/purchasecount", "3");
  FailRequests("status");
  const Future<> failing = Spawn(ProcessOwner(), App::Game()->FetchUserStatus());
  // The spawned task fails with nobody catching its error, and the fixture is told to expect that
  // one.
  expected_uncaught_errors = 1;
  ASSERT_TRUE(game.WaitUntil([&] { return failing.Done(); }, 120s));
  EXPECT_TRUE(failing.Failed());
  EXPECT_EQ(App::Game()->IAPPurchaseCount(), 0);

  FailRequests("");
  Spawn(ProcessOwner(), App::Game()->FetchUserStatus());
  game.Wait(1s);
  EXPECT_EQ(App::Game()->IAPPurchaseCount(), 3);
  // Facts copied from the cloud do not mark the state as changed, so fetching them causes no save.
  EXPECT_FALSE(App::Game()->Dirty());
}

TEST_F(AppTest, NamesThePlayingEpisodeFromTheCatalogue) {
  EXPECT_EQ(App::GetEpisodeName(), "S00_V00_E00");
  test::MountBook("sunmere_4");
  App::Game()->SetPlayingEpisode(2);
  EXPECT_EQ(App::GetEpisodeName(), "S04_V01_E02");
  // The pair holds the S and E numbers and leaves out V.
  EXPECT_EQ(App::GetEpisodeNameInt(), std::pair(4, 2));
  App::Game()->SetPlayingEpisode(4);
  EXPECT_EQ(App::GetEpisodeName(), "S04_V00_E00");
  EXPECT_FALSE(Logged("Unable to get Episode Name")) << "the book is finished, which is no fault";
  // Gives the same fallback name as the finished book, but is logged as an error. The check that
  // nothing was logged therefore has to come before it.
  App::Game()->SetPlayingEpisode(99);
  EXPECT_EQ(App::GetEpisodeName(), "S04_V00_E00");
  EXPECT_TRUE(Logged("Unable to get Episode Name"));
}

TEST_F(AppTest, DeletesTheAutosaveOfEveryBook) {
  test::LoadCatalogue();
  const std::string autosaves[] = {"Autosave_highward_1.json", "Autosave_sunmere_4.json"};
  // The files must really have been written, or their absence at the end would prove nothing.
  for (const std::string& file : autosaves) ASSERT_TRUE(App::SaveText(file, {"Data"}, "{}"));
  App::Game()->DeleteAutosaves();
  for (const std::string& file : autosaves) EXPECT_FALSE(App::LoadText(file, {"Data"})) << file;
}

}  // namespace
}  // namespace tidemates
