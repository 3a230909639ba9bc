/*
 * Follows a banner record from its JSON to the screen. LoadRemote turns it into banners,
 * GetActiveBanners picks the ones to show, DownloadBanners brings pictures into BannerDownloader's
 * folder on disk, and BannersUI::Init reports whether a banner can be shown. The record has to be
 * loaded before the download, since it decides which pictures are kept.
 */
#include "online/banners/banners.h"

#include <gmock/gmock.h>

#include "core/time/network_time.h"
#include "engine/base/strings.h"
#include "engine/net/http.h"
#include "online/banners/banner_downloader.h"
#include "online/banners/banners_ui.h"
#include "online/downloads/download_bar_manager.h"
#include "support/app_fixture.h"
#include "support/books.h"
#include "support/memory_resources.h"

namespace tidemates {
namespace {

using testing::ElementsAre;

class BannersTest : public AppTest {
 protected:
  static std::vector<std::string> ActiveImages() {
    std::vector<std::string> images;
    for (const Banner& banner : Banners::GetActiveBanners()) images.push_back(banner.img);
    return images;
  }

  void Download(const std::string& record) {
    // Whatever the backend has to say comes first.
    game.Wait(2s);
    InstantiateTemplate("Downloads/DownloadManager");
    SceneObject::Create("Banners")->AddComponent<Banners>();
    Banners::LoadRemote(record);
    Banners::DownloadBanners();
    // The hidden bar is taken as the end of the download, whether or not the pictures arrived. A
    // failed ASSERT returns from this helper alone, and the calling test goes on.
    ASSERT_TRUE(game.WaitUntil([] { return !DownloadBarManager::Instance()->IsVisible(); }));
  }

  Ref<BannersUI> View() { return ShowTemplate("banners/BannerView")->GetComponent<BannersUI>(); }
};

TEST_F(BannersTest, ShowsWhatIsEnabledAndInsideItsWindow) {
  // Both bounds are tried at the exact moment: {0} is now and {1} is one more. A banner starting
  // now is shown and one ending now is not, so the window includes its start and excludes its end.
  // Entries that are null, have an empty name or carry a path in it are dropped.
  Banners::LoadRemote(fmt::format(R"({{"banners": [{{"img": "begun", "start": {0}}}, {{"img": "ended", "end": {0}}},
      {{"img": "soon", "start": {1}}}, {{"img": "ending", "end": {1}}}, {{"img": "off", "enabled": false}},
      null, {{"img": ""}}, {{"img": "../prefs"}}, {{"img": "/tmp/a"}}]}})",
                                  NetworkTime::NowTS(), NetworkTime::NowTS() + 1));
  EXPECT_THAT(ActiveImages(), ElementsAre("begun", "ending"));
}

TEST_F(BannersTest, AnUnusableRecordGivesWayToTheBuiltInBanners) {
  for (const char* record : {"[", "null", "{}", R"({"banners": []})", R"({"banners": 3})"}) {
    // A good record goes in first, so the check would notice if an unusable one merely left it
    // standing.
    Banners::LoadRemote(R"({"banners": [{"img": "earlier"}]})");
    Banners::LoadRemote(record);
    EXPECT_THAT(ActiveImages(), ElementsAre("banner_Pairwise", "banner_Facebook", "banner_Instagram")) << record;
  }
  test::MountBundle("game/banners");
  for (const Banner& banner : Banners::GetActiveBanners()) EXPECT_TRUE(View()->Init(banner)) << banner.img;
}

TEST_F(BannersTest, KeepsOnlyThePicturesThatArrivedForActiveBanners) {
  ASSERT_TRUE(WriteFile(*BannerDownloader::GetDiskPath("retired"), "old"));
  Download(R"({"banners": [{"img": "missing"}, {"img": "banner_gems"}, {"img": "banner_Facebook"}]})");
  EXPECT_THAT(BannerDownloader::CachedFiles(), ElementsAre(*BannerDownloader::GetDiskPath("banner_gems")));
  EXPECT_TRUE(View()->Init({.img = "banner_gems"}));
  EXPECT_FALSE(View()->Init({.img = "missing"}));
}

TEST_F(BannersTest, ADamagedPictureIsLeftOutAndFetchedAgain) {
  // Nothing at all, a page instead of a picture, and a PNG signature with no image behind it.
  for (const char* bytes : {"", "<html>", "\x89PNG\r\n\x1a\n"}) {
    ASSERT_TRUE(WriteFile(*BannerDownloader::GetDiskPath("banner_gems"), bytes));
    EXPECT_FALSE(View()->Init({.img = "banner_gems"}));
    EXPECT_FALSE(BannerDownloader::IsDownloaded("banner_gems"));
  }
}

TEST_F(BannersTest, APictureLargerThanTheBoundIsNotKept) {
  // An empty optional lets other requests through, so banner_highward can show that the refusal
  // stops one picture and not the whole run.
  Http::SetInterceptor([](const HttpRequest& request) -> std::optional<HttpResponse> {
    if (!Contains(request.url, "banner_gems")) return std::nullopt;
    return HttpResponse{.status = 200, .body = std::string(BannerDownloader::kMaxPictureBytes + 1, 'x')};
  });
  Download(R"({"banners": [{"img": "banner_gems"}, {"img": "banner_highward"}]})");
  Http::SetInterceptor(nullptr);
  EXPECT_THAT(BannerDownloader::CachedFiles(), ElementsAre(*BannerDownloader::GetDiskPath("banner_highward")));
  EXPECT_TRUE(Logged("The picture \"banner_gems\" is refused: it takes more than 2097152 bytes"));
}

TEST_F(BannersTest, GivesUpOnAServerThatNeverAnswers) {
  Http::SetCondition(NetworkCondition::Hang);
  // Download holds the main check: it fails unless the bar goes away although the request stays
  // unanswered.
  Download(R"({"banners": [{"img": "banner_gems"}]})");
  EXPECT_FALSE(BannerDownloader::IsDownloaded("banner_gems"));
}

TEST_F(BannersTest, ClearingTheCacheSparesOnlyTheFoldersOwnNotes) {
  // CachedFiles lists this file as it does the pictures, so it is expected as the one entry left.
  const Path notes = BannerDownloader::GetDiskPath("a")->parent_path() / ".DS_Store";
  for (const Path& file : {*BannerDownloader::GetDiskPath("a"), *BannerDownloader::GetDiskPath("b"), notes}) {
    ASSERT_TRUE(WriteFile(file, "x"));
  }
  BannerDownloader::DeleteCached();
  EXPECT_THAT(BannerDownloader::CachedFiles(), ElementsAre(notes));
}

}  // namespace
}  // namespace tidemates
