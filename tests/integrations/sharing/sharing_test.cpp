/*
 * Checks the rating popup, the share reward and the photo booth through taps, preferences and the
 * journal. The share sheet is set to end in a cancel throughout, and the reward and the photos are
 * checked under that outcome.
 */
#include "core/app/app.h"
#include "core/popups/popup_info.h"
#include "core/popups/popup_manager.h"
#include "core/state/game.h"
#include "economy/rewards/reward_claim.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "engine/render/pixels.h"
#include "integrations/sharing/photo_share.h"
#include "integrations/sharing/popup_rate_us.h"
#include "integrations/sharing/popup_share.h"
#include "support/online_fixture.h"

namespace tidemates {
namespace {

class SharingTest : public OnlineTest {
 protected:
  SharingTest() {
    SetOutcome("share.sheet", "cancel");
    Launch();
  }

  static bool DueAfter(int episodes) {
    Prefs::SetInt(Constants::PREFS_SEEN_EPISODES_COUNT, episodes);
    return PopupRateUs::ShouldBeShown();
  }
  void AskForRating() {
    PopupRateUs::Show([this] { ++closed; });
    game.Wait(1s);
  }
  Ref<PhotoShare> ShowPhotoBooth() {
    const auto booth = Show(R"(<PhotoShare renderCamera="Lens" showOnRender="Pose">
      <Camera name="Lens" subject=".."/><Image name="Pose" color="blue" size="200"/></PhotoShare>)");
    return booth->GetComponent<PhotoShare>();
  }

  int closed = 0;
};

TEST_F(SharingTest, ADismissalPutsTheRatingOffAndTwoRefusalsEndIt) {
  EXPECT_FALSE(DueAfter(1));
  EXPECT_TRUE(DueAfter(2));
  AskForRating();
  game.Tap("Not really");
  game.Tap("@PopupRateUs/Close");
  game.Wait(1s);
  // The popup was closed at 2 episodes and comes due again six later: 7 is too early, 8 is enough.
  // The second "Not really", answered with "No, thanks", ends the asking even at 100.
  EXPECT_FALSE(DueAfter(7));
  EXPECT_TRUE(DueAfter(8));

  AskForRating();
  game.Tap("Not really");
  game.Tap("No, thanks");
  EXPECT_EQ(closed, 2);
  EXPECT_FALSE(DueAfter(100));
}

TEST_F(SharingTest, TheReviewBlocksTheButtonsAndEndsUnderAnotherPopup) {
  AskForRating();
  game.Tap("Rate it");
  // The review is running, so closing the front popup has no effect, and closed stays 0 until the
  // review is answered, even under another popup.
  PopupManager::Instance()->CloseFront();
  PopupInfo::ShowLiteral("News", "Something else");
  game.Wait(1s);
  EXPECT_EQ(closed, 0);
  game.Tap("Five stars");
  game.Wait(1s);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(DueAfter(100));
}

TEST_F(SharingTest, WithoutAReviewTicketTheStorePageOpens) {
  SetOutcome("review.request", "fail");
  AskForRating();
  game.Tap("Rate it");
  // No wait is needed: with the request refused, the popup closes within the tap.
  EXPECT_EQ(closed, 1);
  ASSERT_EQ(Journalled("browser.open").size(), 1);
  EXPECT_TRUE(Contains(Journalled("browser.open")[0].dump(), "market://details?id=com.example.tidemates"));
}

TEST_F(SharingTest, SharingTwicePaysOnceAndCountsOnlyWithTheGrant) {
  const int gems = App::Game()->Gems();
  PopupShare::Show([this] { ++closed; });
  game.Wait(1s);
  const auto popup = PopupManager::Instance()->FrontPopup();
  // The handler is called directly to press three times with no frame between: the second share
  // must not count, and closing must not lose the reward.
  for (const char* tag : {"share", "share", "close"}) popup->OnPopupPanelButtonClick(tag, nullptr);
  game.Wait(3s);
  EXPECT_EQ(App::Game()->sharedAppReward(), 0);

  RewardClaim::Find()->OnClick();
  game.Wait(3s);
  EXPECT_EQ(App::Game()->Gems(), gems + 75);
  EXPECT_EQ(App::Game()->sharedAppReward(), 1);
  EXPECT_EQ(Journalled("share.text").size(), 1);
  EXPECT_EQ(closed, 1);
}

TEST_F(SharingTest, EachPhotoReplacesTheLast) {
  const auto photo = ShowPhotoBooth();
  const auto take = [&] {
    photo->TakePhoto();
    // The second call comes while the first photo is under way and is dropped: two rounds make two
    // shared files.
    photo->TakePhoto();
    game.Wait(2s);
    return Prefs::GetString("CLOSET_PHOTOSHARED");
  };
  const Path first = take();
  const Pixels picture = Pixels::Decode(ReadFile(take()).value());

  EXPECT_FALSE(exists(first));
  EXPECT_TRUE(first.filename().string().starts_with("Highward-")) << first;
  EXPECT_EQ(Journalled("share.file").size(), 2);
  EXPECT_EQ(picture.Size(), (PixelSize{1080, 1920}));
  // The corner shows the light background, and the centre the blue Pose, which has almost no red.
  // Pose is hidden again after the render.
  EXPECT_GT(picture.At(5, 5).r, 240);
  EXPECT_LT(picture.At(540, 960).r, 20);
  EXPECT_FALSE(IsVisible("@Pose"));
}

TEST_F(SharingTest, APhotoThatCannotBeStoredIsReportedAndCanBeTakenAgain) {
  const auto photo = ShowPhotoBooth();
  const Path cache = App::TemporaryCachePath();
  remove_all(cache);
  // A plain file where the folder was makes storing the photo fail.
  ASSERT_TRUE(WriteFile(cache, "a file in the folder's place"));
  photo->TakePhoto();
  game.Wait(2s);
  EXPECT_TRUE(IsVisible("The photo could not be taken*"));
  EXPECT_FALSE(IsVisible("@Pose"));
  EXPECT_TRUE(Journalled("share.file").empty());

  game.Tap("@PopupInfo/Ok");
  remove(cache);
  photo->TakePhoto();
  game.Wait(2s);
  EXPECT_EQ(Journalled("share.file").size(), 1);
}

}  // namespace
}  // namespace tidemates
