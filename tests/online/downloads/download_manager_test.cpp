/*
 * Runs DownloadManager against ContentServer, with the boot manifest answered by an interceptor on
 * Http. Open starts a run for one caller: the manifest gives the bundles' address and sizes, the
 * caller says which names it needs and may be asked for consent, and OnFinishDownload reports the
 * end. Bundles that arrived are then read through ResourcesEx. Tests can change the boot answer
 * midway, because the interceptor returns its current value.
 */
#include "online/downloads/download_manager.h"

#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/popups/popup_info.h"
#include "core/popups/popup_manager.h"
#include "online/downloads/content_server.h"
#include "online/downloads/download_bar_manager.h"
#include "support/app_fixture.h"

namespace tidemates {
namespace {

// A caller that needs the bundles whose names start with prefix. asked_kb stays 0 if consent is
// not sought, and outcome stays empty until the run ends, which keeps an unfinished run apart from
// one that ended with DownloadError::None.
struct Client : Tracked, DownloadManager::IDownload {
  explicit Client(std::string prefix) : prefix(std::move(prefix)) {}

  std::string DownloadDescription() const override { return "Library"; }
  void OnFinishDownload(DownloadError err) override { outcome = err; }
  bool IsPackageNeededNow(const std::string& name) override { return name.starts_with(prefix); }
  Routine WaitForUserConsentForDownload(int kb) override {
    asked_kb = kb;
    co_await Wait(1s);
  }

  std::string prefix;
  int asked_kb = 0;
  std::optional<DownloadError> outcome;
};

class DownloadManagerTest : public AppTest {
 protected:
  DownloadManagerTest() {
    for (const char* name : {"game/a1", "game/a2", "game/b"}) server.Publish(name, name);
    Http::SetInterceptor([this](const HttpRequest& request) -> std::optional<HttpResponse> {
      if (!request.url.starts_with("local://backend/storage/content/ASSETS_V912/bundles_Android.json?p=")) return {};
      ++boot_requests;
      return boot;
    });
    ServerBootDownloader::Initialize();
  }

  // Needs a client without an outcome; with one already set, the wait would end at once.
  void Download(Client& client) {
    ASSERT_TRUE(manager->Open(&client));
    ASSERT_TRUE(game.WaitUntil([&] { return client.outcome.has_value(); }));
  }

  std::string FetchedUrl() {
    const auto fetch = Spawn(ProcessOwner(), DownloadManager::LoadServerBoot(5s));
    EXPECT_TRUE(game.WaitUntil([&] { return fetch.Done(); }));
    return fetch.Get().value().URL;
  }

  test::ContentServer server;
  HttpResponse boot{.status = 200, .body = R"({"URL": "local://content/0512", "assets": [
      {"file": "game/a1", "kb": 1}, {"file": "game/a2", "kb": 1}, {"file": "game/b", "kb": 1}]})"};
  int boot_requests = 0;
  // Members are initialized before the constructor's body runs, so the manager exists before the
  // bundles are published and the interceptor is set.
  const Ref<DownloadManager> manager =
      InstantiateTemplate("Downloads/DownloadManager")->GetComponent<DownloadManager>();
};

TEST_F(DownloadManagerTest, BringsWhatItsCallerNeedsBehindTheBar) {
  Client client("game/a");
  manager->InitAsync();
  ASSERT_TRUE(manager->Open(&client));
  EXPECT_FALSE(manager->Open(&client));
  // Two bundles of 1 kb each are needed, so the first one to arrive makes 50%.
  ASSERT_TRUE(game.WaitUntil([] { return IsVisible("Downloading Library 50%"); }));
  ASSERT_TRUE(game.WaitUntil([&] { return client.outcome == DownloadError::None; }));

  EXPECT_EQ(boot_requests, 1);
  EXPECT_EQ(client.asked_kb, 2);
  EXPECT_EQ(ResourcesEx::LoadText("game/a2"), "game/a2");
  EXPECT_FALSE(manager->IsCompleted("game/b"));
  EXPECT_FALSE(IsVisible("Downloading*"));
  EXPECT_EQ(DownloadManager::BundlesVersion(), " Store_bundles 0512");

  Client again("game/a");
  Download(again);
  EXPECT_EQ(server.Requests("game/a1"), 1);
  Client small("game/b");
  Download(small);
  // Neither run asks for consent: the first finds both bundles in place, and the second fetches a
  // single kilobyte, whereas the 2 kb above did lead to a question.
  EXPECT_EQ(again.asked_kb + small.asked_kb, 0);
}

TEST_F(DownloadManagerTest, TheBarStandsWhereTheSceneDocksItAndStepsBackUnderAPopup) {
  const Ref<DownloadBarManager> bar = DownloadBarManager::Instance();
  ASSERT_TRUE(bar);
  const Ref<SceneObject> card = bar->Object()->Find("DownloadBar/Safe/Card");
  // Kept as a copy, since the card takes over the dock's placement and must return to this
  // position once the dock is destroyed.
  const Placement own = card->GetPlacement();
  bar->Show("Downloading Library 0%");
  const Ref<SceneObject> dock = Show(R"(<Object name="DownloadBarDock" anchor="bottom-stretch" height="112"
                                                  margin="0 8 126 8"/>)");
  game.Wait(0.1s);
  EXPECT_EQ(card->GetPlacement().size_delta, dock->GetPlacement().size_delta);
  EXPECT_EQ(card->GetPlacement().anchored_position, dock->GetPlacement().anchored_position);

  PopupInfo::ShowLiteral("News", "Something else");
  game.Wait(1s);
  EXPECT_FALSE(IsVisible("Downloading Library 0%"));
  PopupManager::Instance()->CloseFront();
  Destroy(dock);
  game.Wait(1s);
  EXPECT_TRUE(IsVisible("Downloading Library 0%"));
  EXPECT_EQ(card->GetPlacement().anchored_position, own.anchored_position);
}

TEST_F(DownloadManagerTest, ABundleThatFailedIsAskedForAgainByTheNextRun) {
  // Without the file the server answers 404, while its manifest still lists the bundle.
  const std::string good = server.files.extract("game/a1").mapped();
  Client first("game/a");
  Download(first);
  // The run ends with None although one bundle failed, so the outcome alone does not tell that
  // everything arrived.
  EXPECT_EQ(first.outcome, DownloadError::None);
  EXPECT_FALSE(ResourcesEx::LoadText("game/a1"));
  EXPECT_TRUE(ResourcesEx::LoadText("game/a2"));

  server.files["game/a1"] = good;
  Client second("game/a");
  Download(second);
  EXPECT_TRUE(ResourcesEx::LoadText("game/a1"));
}

TEST_F(DownloadManagerTest, ThePercentageHoldsWhileABrokenTransferStartsOver) {
  // Non-blocking, so accept returns -1 at once while nobody has connected and WaitUntil can keep
  // the game going. No port is set in the address, so the system picks one and getsockname reads
  // it back.
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

  // A complete run comes first, while requests still reach the content server, so that the next
  // one has the transfer of game/b left to do over the socket.
  Client first("game/a");
  Download(first);
  Http::Alias("local://content", fmt::format("http://127.0.0.1:{}", ntohs(address.sin_port)));
  Http::SetPollPatience(10ms);
  Client second("game/b");
  ASSERT_TRUE(manager->Open(&second));

  // Each attempt breaks off after so many of its 100 bytes.
  for (const auto [sent, shown] : {std::pair{50, 50}, {25, 50}, {75, 75}}) {
    int peer = -1;
    ASSERT_TRUE(game.WaitUntil([&] { return peer >= 0 || (peer = accept(listener, nullptr, nullptr)) >= 0; }));
    // The header promises 100 bytes, so closing after fewer breaks the transfer, and the next
    // attempt connects anew. With 50% shown, an attempt that stops at 25 leaves 50 standing, and
    // one that reaches 75 moves it on.
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(sent, 'x');
    ASSERT_EQ(send(peer, reply.data(), reply.size(), MSG_NOSIGNAL), std::ssize(reply));
    game.Wait(0.5s);
    EXPECT_TRUE(IsVisible(fmt::format("Downloading Library {}%", shown))) << sent;
    close(peer);
  }
  close(listener);
}

TEST_F(DownloadManagerTest, ACallerThatIsGoneDoesNotBlockLaterRuns) {
  {
    // The client is destroyed at the end of this block, soon after its run was opened, and the
    // manager has to finish processing without it.
    Client leaver("game/a");
    manager->Open(&leaver);
  }
  EXPECT_TRUE(game.WaitUntil([&] { return !manager->IsProcessing(); }));
}

TEST_F(DownloadManagerTest, TheBootManifestFallsBackToTheLastGoodOne) {
  // With the server failing, three requests are made before the address falls back to one under
  // the backend's storage.
  const HttpResponse good = std::exchange(boot, {.status = 500});
  EXPECT_THAT(FetchedUrl(), testing::StartsWith("local://backend/storage"));
  EXPECT_EQ(boot_requests, 3);

  boot = good;
  EXPECT_EQ(FetchedUrl(), server.kUrl);
  // A blank URL, a page and an empty body are equally unusable: the last good manifest's address
  // is used, and its cached text is not overwritten.
  for (const char* bad : {R"({"URL": " "})", "<html>", ""}) {
    boot.body = bad;
    EXPECT_EQ(FetchedUrl(), server.kUrl) << bad;
    EXPECT_EQ(ServerBootDownloader::LoadCachedData(), good.body) << bad;
  }
}

TEST_F(DownloadManagerTest, TheBootManifestTellsWhereItCameFrom) {
  game.Step(2);
  using enum ServerBootDownloader::CacheSources;
  EXPECT_NE(ServerBootDownloader::CacheSource(), Remote) << "nothing has been fetched or cached yet";
  // Before a fetch either state is accepted, as long as the two answers agree.
  EXPECT_EQ(ServerBootDownloader::IsCached(), ServerBootDownloader::CacheSource() != Undefined);
  FetchedUrl();
  EXPECT_EQ(ServerBootDownloader::CacheSource(), Remote);
  EXPECT_TRUE(ServerBootDownloader::IsCached());
}

}  // namespace
}  // namespace tidemates
