/*
 * Drives the ads manager with scripted outcomes of a simulated ad service, and compares the events
 * it raises, and the calls in the service's journal, with what callers rely on. The fixture turns
 * each event into a word in `outcomes`, so one comparison checks both their number and their
 * order. Outcomes that concern the launch have to be set before `Start`.
 */
#include "economy/ads/ads_manager.h"

#include <gmock/gmock.h>

#include "economy/ads/app_lovin_max_service.h"
#include "engine/net/http.h"
#include "support/online_fixture.h"

namespace tidemates {
namespace {

using testing::ElementsAre;

class AdsManagerTest : public OnlineTest, public Tracked {
 protected:
  // Not done in the constructor, so that a test can first decide how the loads at launch go.
  void Start() {
    Launch();
    AdsManager& ads = *App::Ads();
    ads.OnRewardedViewed.Subscribe(this, [this] { outcomes.push_back("viewed"); });
    ads.OnRewardedDismiss.Subscribe(this, [this] { outcomes.push_back("dismissed"); });
    ads.OnRewardedFailToDisplay.Subscribe(this, [this] { outcomes.push_back("failed"); });
    ads.OnInterstitialDismiss.Subscribe(this, [this](bool shown) { outcomes.push_back(shown ? "shown" : "unshown"); });
  }

  std::vector<std::string> outcomes;
};

TEST_F(AdsManagerTest, EveryAdEndsInOneOutcomeAndTheNextIsLoaded) {
  Start();
  for (const char* outcome : {"watch", "close_early", "display_failure"}) {
    SetOutcome("ads.show", outcome);
    App::Ads()->ShowRewarded("spinning_wheel");
    game.Wait(10s);
    App::Ads()->ShowInterstitial("scene_change");
    game.Wait(10s);
  }
  EXPECT_THAT(outcomes, ElementsAre("viewed", "shown", "dismissed", "shown", "failed", "unshown"));
  EXPECT_TRUE(App::Ads()->IsRewardedReady() && App::Ads()->IsInterstitialReady());
  // Two ads for each of "watch" and "close_early" were displayed and earned revenue; the two that
  // failed to display earned none.
  EXPECT_EQ(Journalled("attribution.ad_revenue").size(), 4u);
}

TEST_F(AdsManagerTest, TheStartListenerRetriesUntilAStartSucceeds) {
  SetOutcome("ads.start", "fail");
  SetOutcome("ads.consent", "accept");
  // A service of the test's own, subscribed before `Initialize` so that no start goes unheard.
  const auto listener = Show("<AppLovinMaxService/>")->GetComponent<AppLovinMaxService>();
  listener->OnSdkInitialized.Subscribe(this, [this] { outcomes.push_back("started"); });
  listener->Initialize();
  game.Wait(0.5s);
  EXPECT_TRUE(outcomes.empty());
  // Nothing calls `Initialize` again: the start that now succeeds is the listener's own retry, and
  // it is announced once.
  SetOutcome("ads.start", "succeed");
  EXPECT_TRUE(game.WaitUntil([&] { return listener->IsInitialized(); }));
  EXPECT_THAT(outcomes, ElementsAre("started"));
}

TEST_F(AdsManagerTest, FailedLoadsAreRetriedAfterDoublingDelays) {
  SetOutcome("ads.load", "no_fill");
  Start();
  game.Wait(16s);
  std::vector<std::int64_t> times;
  for (const Json& load : Journalled("ads.load")) {
    if (load["format"] == "Rewarded") times.push_back(load["time"]);
  }
  // Loads at 0, 2, 6 and 14 seconds fit into the 16 waited; the next would come at 30.
  ASSERT_EQ(times.size(), 4u);
  EXPECT_THAT(Journalled("ads.load").back()["ad_unit"].get<std::string>(), testing::StartsWith("tidemates-"))
      << "the ad units come from the product profile";
  // The journal's times are in milliseconds, and the gaps are 2, 4 and 8 seconds.
  for (int i = 1; i < 4; ++i) EXPECT_EQ((times[i] - times[i - 1]) / 1000, 1 << i);

  App::Ads()->ShowRewarded("");
  App::Ads()->ShowInterstitial("");
  // With nothing loaded, a rewarded ad reports its dismissal at once, while an interstitial raises
  // no event.
  EXPECT_THAT(outcomes, ElementsAre("dismissed"));
}

TEST_F(AdsManagerTest, OfflineAnInterstitialFailsOnceTheDialogIsClosedUnlessAdsAreSkipped) {
  Start();
  Http::SetCondition(NetworkCondition::Off);
  App::Ads()->ShowInterstitial("debug");
  game.Wait(1s);
  // The offline dialog is still open, and the caller hears nothing until it is closed.
  EXPECT_TRUE(outcomes.empty());
  game.PressKey(Key::Back);
  // Once ads are skipped, a rewarded ad counts as viewed even though the network is still off.
  App::Ads()->ToggleSkipAds();
  App::Ads()->ShowRewarded("debug");
  EXPECT_THAT(outcomes, ElementsAre("unshown", "viewed"));
}

}  // namespace
}  // namespace tidemates
