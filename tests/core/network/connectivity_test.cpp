/*
 * Runs the app against a scripted network and checks what it makes of pings and reachability: a
 * quality value, toggle events and a popup that blocks play. The fixture installs the fake service
 * before it starts the app. A test then changes the fake's public fields and lets game time pass
 * before it looks at the outcome.
 */
#include "services/connectivity/connectivity.h"
#include "core/network/internet_connection.h"
#include "core/network/internet_popup_manager.h"
#include "core/network/wifi_quality_ui.h"
#include "core/popups/popup_bad_connection.h"
#include "support/app_fixture.h"

namespace tidemates {
namespace {

class FakeConnectivity final : public services::Connectivity {
 public:
  using RoundTrip = std::optional<std::chrono::milliseconds>;

  bool IsReachable() const override { return reachable; }
  Future<RoundTrip> Ping() override {
    last_ping = {};
    if (round_trip) last_ping.Resolve(round_trip);
    return last_ping.GetFuture();
  }

  bool reachable = true;
  // Without one, pings go unanswered.
  RoundTrip round_trip = 75ms;
  // Kept as a member so that an unanswered ping stays pending after the call returns, until the
  // next ping replaces it.
  Promise<RoundTrip> last_ping;
};

class ConnectivityTest : public UnstartedAppTest {
 protected:
  ConnectivityTest() {
    services::Install<services::Connectivity>(network);
    StartApp();
  }

  std::shared_ptr<FakeConnectivity> network = std::make_shared<FakeConnectivity>();
};

TEST_F(ConnectivityTest, PingsSetTheQualityAndReachabilityTheState) {
  std::vector<bool> toggles;
  App::Internet()->AddInternetToggled(ProcessOwner(), [&](bool online) { toggles.push_back(online); });
  game.Wait(1s);
  EXPECT_FLOAT_EQ(App::Internet()->ConnectionQuality(), 0.5f);

  // The network stays reachable here, so the quality falls to 0 but no toggle follows.
  network->round_trip.reset();
  game.Wait(3s);
  EXPECT_EQ(App::Internet()->ConnectionQuality(), 0);
  EXPECT_EQ(toggles, std::vector{true});

  network->reachable = false;
  game.Wait(1s);
  EXPECT_EQ(toggles, (std::vector{true, false}));
}

TEST_F(ConnectivityTest, OnePopupBlocksPlayWhileTheConnectionIsRequiredAndMissing) {
  // Inactive popups count too, so 0 means gone and not merely covered.
  const auto popups = [] { return Scenes::FindAll<PopupBadConnection>(Inactive::Include).size(); };
  network->reachable = false;
  game.Wait(1s);
  EXPECT_EQ(popups(), 0);

  App::InternetPopup()->SetEnforceRequirement(true);
  App::InternetPopup()->CheckInternet();
  game.Wait(1s);
  EXPECT_EQ(popups(), 1);
  EXPECT_TRUE(IsVisible("Internet Required"));

  network->reachable = true;
  game.Wait(2s);
  EXPECT_EQ(popups(), 0);
}

TEST_F(ConnectivityTest, ForcedOfflineWinsOverTheNetworkAndARemovedHandlerHearsNoMore) {
  const Tracked listener;
  std::vector<bool> toggles;
  App::Internet()->AddInternetToggled(&listener, [&](bool online) { toggles.push_back(online); });
  game.Wait(1s);
  App::Internet()->SetForceOffline(true);
  EXPECT_FALSE(App::Internet()->IsConnected());
  game.Wait(1s);
  // The fake is still reachable, so the false comes from the forced state alone.
  EXPECT_EQ(toggles, (std::vector{true, false}));

  App::Internet()->RemoveInternetToggled(&listener);
  App::Internet()->SetForceOffline(false);
  game.Wait(1s);
  EXPECT_TRUE(App::Internet()->IsOnline());
  EXPECT_EQ(toggles, (std::vector{true, false}));
}

TEST(WifiQualityUI, RoundsHalvesToEven) {
  EXPECT_EQ(WifiQualityUI::BarsLit(0, 4), 0);
  EXPECT_EQ(WifiQualityUI::BarsLit(0.17f, 4), 2);
  // The expected counts fit one bar plus the quality times the other bars, rounded: 0.5 of 3 is
  // 1.5, goes to 2 and lights 3, while 0.5 of 1 goes to 0 and lights 1.
  EXPECT_EQ(WifiQualityUI::BarsLit(0.5f, 4), 3);
  EXPECT_EQ(WifiQualityUI::BarsLit(0.5f, 2), 1);
}

}  // namespace
}  // namespace tidemates
