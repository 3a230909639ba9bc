/*
 * Runs the launch sequence from start to the first playable scene for returning players, a silent
 * backend, a failed book download and an unknown remembered book. Preferences and network
 * behaviour are set before game.Start, because the launch reads them on its way. Each
 * BeginGameSignal is counted, which shows whether a session was really begun.
 */
#include "core/launch/runner_launch.h"

#include "core/app/signals.h"
#include "engine/base/preferences.h"
#include "engine/net/http.h"
#include "online/downloads/download_manager.h"
#include "support/app_fixture.h"

namespace tidemates {
namespace {

class RunnerLaunchTest : public UnstartedAppTest {
 protected:
  RunnerLaunchTest() {
    // Subscribed before the game starts, so that no signal is missed.
    App::signals.On<BeginGameSignal>().Subscribe(ProcessOwner(), [this](const auto&) { ++sessions; });
  }

  // Accepts whatever consent is asked for on the way.
  bool Reaches(const std::function<bool()>& goal) {
    // Waits in steps of one second, at most sixty, because a consent dialog can appear at any
    // point and would block the way.
    for (int second = 0; second < 60 && !game.WaitUntil(goal, 1s); ++second) {
      if (FindTapPoint("Accept*")) game.Tap("Accept*");
    }
    return goal();
  }
  bool ReachesScene(std::string_view name) {
    return Reaches([&] { return Scenes::ActiveName() == name; });
  }

  int sessions = 0;
};

TEST_F(RunnerLaunchTest, AReturningPlayerGoesHome) {
  game.Start();
  App::Game()->PlayerNameSet("highward_1", "Sam");
  ASSERT_TRUE(ReachesScene("2_MyLibrary"));
  EXPECT_EQ(sessions, 1);
  EXPECT_TRUE(DownloadManager::Instance()->IsCompleted("game/highward_1"));
  EXPECT_FALSE(DownloadManager::Instance()->IsCompleted("game/sunmere_4"));
}

TEST_F(RunnerLaunchTest, GoesOnWithoutASilentBackend) {
  // Requests get no answer at all, not even an error, so the launch can only go on by its own time
  // limit.
  Http::SetCondition(NetworkCondition::Hang);
  game.Start();
  game.Tap("Accept");
  ASSERT_TRUE(game.WaitUntil([] { return IsVisible("Internet Required"); }));
  game.Tap("OK");
  ASSERT_TRUE(ReachesScene("6_Narrative"));
  EXPECT_TRUE(Logged("Plugin `Firebase` failed to initialise in time."));
}

TEST_F(RunnerLaunchTest, WithoutTheDefaultBookItOffersARetryAndCountsNoSession) {
  // This book is not packaged with the game.
  Prefs::SetString(Constants::PREFS_DEFAULT_BOOK, "sunmere_4");
  bool served = false;
  // Returning nullopt lets a request through. Only the book's file gets a 404, until served is set
  // and the retry succeeds.
  Http::SetInterceptor([&](const HttpRequest& request) -> std::optional<HttpResponse> {
    if (served || !request.url.ends_with("game/sunmere_4")) return std::nullopt;
    return HttpResponse{.status = 404};
  });
  game.Start();
  ASSERT_TRUE(Reaches([] { return IsVisible("Content download"); }));
  // The session begins only once the book is there, so a failed attempt followed by a retry counts
  // as one.
  EXPECT_EQ(sessions, 0);

  served = true;
  game.Tap("OK");
  ASSERT_TRUE(ReachesScene("6_Narrative"));
  EXPECT_EQ(App::Book(), "sunmere_4");
  EXPECT_EQ(sessions, 1);
}

TEST_F(RunnerLaunchTest, ARememberedBookOutsideTheCatalogueGivesWayToAnother) {
  Prefs::SetString(Constants::PREFS_DEFAULT_BOOK, "-1");
  game.Start();
  ASSERT_TRUE(ReachesScene("6_Narrative"));
  EXPECT_EQ(App::Book(), "highward_1");
  EXPECT_EQ(sessions, 1);
}

}  // namespace
}  // namespace tidemates
