/*
 * Runs a ParcelManager against a test content server and judges it by the bundles it gives and by
 * the requests that reach the server. A request count tells a bundle taken from the cache folder
 * from one transferred again. Launch puts a new manager over the same cache, so a test plays
 * several launches by calling it repeatedly, changing the server, the network condition or the
 * files on disk in between. Requests add up across launches until a test clears them.
 */
#include "online/downloads/parcel_manager.h"

#include <gmock/gmock.h>

#include <fstream>

#include "engine/base/preferences.h"
#include "engine/platform/platform.h"
#include "online/downloads/content_server.h"
#include "support/app_fixture.h"

namespace tidemates {
namespace {

using Source = ParcelManager::PrimaryManifestType;

class ParcelManagerTest : public UnstartedAppTest {
 protected:
  ParcelManagerTest() { server.Publish("game/a", "one"); }

  template <class T>
  T Await(const Future<T>& future) {
    EXPECT_TRUE(game.WaitUntil([&] { return future.Done(); }));
    return future.Get();
  }

  // A new manager, as at the next launch. False when it had no manifest from the server or the cache.
  bool Launch() {
    // Replaces the former manager along with all it held in memory, so a bundle found without a
    // request after this comes from disk.
    manager.emplace();
    manager->SetBaseUri(server.kUrl);
    return Await(*manager->InitializeAsync());
  }

  BundlePtr Get(const std::string& name) { return Await(manager->GetBundle(name)); }
  Path CachedFile(const std::string& name) {
    const Path cache = Platform::Current().Folders().Cache() / "ParcelCache";
    // Takes the first entry of the bundle's folder, so it needs a folder that exists and holds one
    // file; the order of a directory listing is not specified.
    return std::filesystem::directory_iterator(cache / name)->path();
  }

  test::ContentServer server;
  std::optional<ParcelManager> manager;
};

TEST_F(ParcelManagerTest, TransfersABundleOnlyWhenItHasChanged) {
  // The second number is the running total of transfers, as the requests are not cleared between
  // launches: publishing "one" again leaves it at 1, and "two" raises it to 2 once.
  for (const auto& [text, transfers] : {std::pair{"one", 1}, {"one", 1}, {"two", 2}, {"two", 2}}) {
    server.Publish("game/a", text);
    ASSERT_TRUE(Launch());
    const BundlePtr bundle = Get("game/a");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->List("", ResourceKind::Text).at(0).Read(), text);
    EXPECT_EQ(server.Requests("game/a"), transfers);
  }
}

TEST_F(ParcelManagerTest, NeverUsesACutOrCorruptedBundle) {
  const std::string good = server.files["game/a"];
  const std::string other = ZipArchive::Pack({{"a.txt", "not the listed one"}});
  // The first half of the archive, a well-formed archive with other content, and no bytes at all.
  // Writing to server.files goes round Publish, so only the bytes served are changed here.
  for (const std::string& bad : {good.substr(0, good.size() / 2), other, std::string()}) {
    server.files["game/a"] = bad;
    Launch();
    EXPECT_FALSE(Get("game/a"));
    EXPECT_FALSE(manager->IsVersionCached("game/a"));
  }

  server.files["game/a"] = good;
  Launch();
  ASSERT_TRUE(Get("game/a"));
  // The same swap made in the cache instead of on the server: the next launch must notice it and
  // transfer the bundle once more.
  ASSERT_TRUE(WriteFile(CachedFile("game/a"), other));
  server.requests.clear();
  Launch();
  EXPECT_TRUE(Get("game/a"));
  EXPECT_EQ(server.Requests("game/a"), 1);
}

TEST_F(ParcelManagerTest, ACheckedBundleIsTrustedUntilAnEntryProvesDamaged) {
  Launch();
  ASSERT_TRUE(Get("game/a"));

  // Decay, which the file's size and time do not show. An entry's data follows the first mention of its name.
  const Path file = CachedFile("game/a");
  const auto written = last_write_time(file);
  std::string bytes = server.files["game/a"];
  // The dot is at the found position and the name ends three bytes later, so 5 bytes on is the
  // second byte of the data. Flipping its lowest bit turns the "n" of "one" into "o" and keeps the
  // size.
  bytes[bytes.find(".txt") + 5] ^= 1;
  // The temporary stream closes at the end of this statement, so no late write can move the file
  // time that the next line restores.
  std::ofstream(file, std::ios::binary) << bytes;
  last_write_time(file, written);

  const auto read = [&] { return Get("game/a")->List("", ResourceKind::Text).at(0).Read(); };
  Launch();
  // This launch takes the file on its size and time, and the damage shows only as the entry is
  // read. The launch after it transfers the bundle again, which makes 2 requests in all.
  EXPECT_THROW(read(), DataError);
  Launch();
  EXPECT_EQ(read(), "one");
  EXPECT_EQ(server.Requests("game/a"), 2);
}

TEST_F(ParcelManagerTest, GivesUpWhenTheDownloadCannotBeStored) {
  Launch();
  // A plain file where the folder "game" belongs keeps the folder of game/a from being made. The
  // single request shows that a failure to store is not answered by another transfer.
  ASSERT_TRUE(WriteFile(Platform::Current().Folders().Cache() / "ParcelCache/game", "in the folder's way"));
  EXPECT_FALSE(Get("game/a"));
  EXPECT_EQ(server.Requests("game/a"), 1);
}

TEST_F(ParcelManagerTest, FallsBackToThePackagedManifestAndThenToTheCachedOne) {
  server.status = 503;
  EXPECT_FALSE(Launch());
  EXPECT_EQ(server.Requests(server.kManifest), 3);
  EXPECT_EQ(manager->PrimaryManifest(), Source::Packaged);
  EXPECT_TRUE(Get("game/library"));

  server.status = 200;
  // Two launches online bring the stored manifest version to 2, and version 1 has left the cache
  // by the end. The bundle is fetched while still online, so that the offline launches below can
  // find it.
  Launch();
  Launch();
  Get("game/a");
  Http::SetCondition(NetworkCondition::Off);
  for (int launch = 0; launch < 2; ++launch) {
    EXPECT_TRUE(Launch());
    EXPECT_EQ(manager->PrimaryManifest(), Source::RemoteCached);
    EXPECT_EQ(Prefs::GetInt(ParcelManager::MANIFEST_VERSION_KEY), 2);
    EXPECT_TRUE(Get("game/a"));
  }
  EXPECT_FALSE(BundleCache::Contains({.name = server.kManifest, .version = 1}));

  Http::SetCondition(NetworkCondition::On);
  server.requests.clear();
  // The switch belongs to the class, not to one manager, so it also holds for the manager that
  // Launch makes next.
  ParcelManager::hackForceLocal = true;
  EXPECT_TRUE(Launch());
  EXPECT_THAT(server.requests, testing::IsEmpty());
}

TEST_F(ParcelManagerTest, OutlastsABadConnectionButNotAMissingFile) {
  Launch();
  Http::SetCondition(NetworkCondition::Hang);
  const Future<BundlePtr> bundle = manager->GetBundle("game/a");
  game.Wait(5.5s);
  EXPECT_TRUE(Logged("Download rate is too low"));
  Http::SetCondition(NetworkCondition::Off);
  game.Wait(10s);
  Http::SetCondition(NetworkCondition::On);
  EXPECT_TRUE(Await(bundle));

  // Unlike the stalled transfer above, which stays pending until the network returns, a file that
  // the server lacks is asked for once and given up.
  EXPECT_FALSE(Get("game/missing"));
  EXPECT_EQ(server.Requests("game/missing"), 1);
}

TEST_F(ParcelManagerTest, LoadsDependenciesFirstAndSharesADownload) {
  server.Publish("game/b", "b", {"game/a", "game/missing"});
  Launch();
  const Future<BundlePtr> first = manager->GetBundle("game/b");
  const BundlePtr second = Get("game/b");
  EXPECT_EQ(Await(first), second);
  // Launch makes the first request. The dependencies follow in their listed order, and game/b is
  // still requested after game/missing, once for both callers.
  EXPECT_THAT(server.requests, testing::ElementsAre("Android", "game/a", "game/missing", "game/b"));
  EXPECT_TRUE(manager->GetBundle("game/a").Done());
}

TEST_F(ParcelManagerTest, RunsFourTransfersAtATime) {
  Launch();
  std::vector<Future<BundlePtr>> requests;
  for (const char* name : {"1", "2", "3", "4", "5", "6"}) requests.push_back(manager->GetBundle(name));
  server.requests.clear();
  // The wait ends at the first sign of a request, so the count shows how many transfers start
  // together; the remaining two must wait for a place.
  ASSERT_TRUE(game.WaitUntil([&] { return !server.requests.empty(); }));
  EXPECT_EQ(server.requests.size(), 4u);
  Await(requests.back());
  EXPECT_THAT(server.requests, testing::ElementsAre("1", "2", "3", "4", "5", "6"));
}

TEST_F(ParcelManagerTest, RefusesNamesThatLeaveTheFolderAndCirclesOfDependencies) {
  Launch();
  server.requests.clear();
  EXPECT_FALSE(Get("../prefs"));
  EXPECT_FALSE(Get("/etc/a"));
  EXPECT_THAT(server.requests, testing::IsEmpty());

  // With each bundle needing the other, no load order exists. The server's manifest is passed over
  // and the one cached by the launch above serves instead.
  server.Publish("game/a", "a", {"game/b"});
  server.Publish("game/b", "b", {"game/a"});
  Launch();
  EXPECT_EQ(manager->PrimaryManifest(), Source::RemoteCached);
}

}  // namespace
}  // namespace tidemates
