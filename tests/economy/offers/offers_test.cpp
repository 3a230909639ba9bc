/*
 * Checks which special offer runs, for how long, and what a purchase, a cancelled purchase or a
 * relaunch does to it. Offers are loaded from shop data with times relative to the network time,
 * and moving the virtual clock ends one and lets the next be chosen. The limited-time offers at
 * the end follow a fixed window instead, read from their shop entry. The outcome of a purchase is
 * set before it is started.
 */
#include "core/time/network_time.h"
#include "economy/offers/popup_limited_time_offer.h"
#include "economy/offers/popup_special_offer.h"
#include "economy/offers/special_offer.h"
#include "economy/store/iap.h"
#include "engine/base/preferences.h"
#include "support/online_fixture.h"

namespace tidemates {
namespace {

class OffersTest : public OnlineTest {
 protected:
  static std::string Running() { return SpecialOffer::IsActive() ? SpecialOffer::GetActiveOffer()->name : "none"; }
};

TEST_F(OffersTest, EachQualifyingOfferRunsOnce) {
  Launch();
  // The list is compared by whole names: offer10 in it must not count as a purchase of offer1.
  Prefs::SetString("QOVA2_SpecialOffers_Purchased", "bought,offer10");
  // Doubled braces are literal ones for the formatter. Offer1 is chosen first and keeps its 100
  // seconds, although its window closes after 10. The offer "later" could start at 10 but is
  // chosen at 100, and its duration counts from then, up to 200. It has no end, so only having run
  // keeps it from being chosen again.
  SpecialOffer::LoadJson(fmt::format(R"({{"shopItems": {{
      "gems1": {{"name": "bought", "content": {1}}},
      "gems2": {{"name": "payers", "condition": "{{payer}}", "content": {1}}},
      "unsold": {{"name": "no product", "content": {1}}},
      "gems5": {{"name": "empty"}},
      "gems3": {{"name": "offer1", "duration": 100, "end": {0}, "content": {1}}},
      "gems4": {{"name": "later", "start": {0}, "duration": 100, "content": {1}}}}}}})",
                                     NetworkTime::NowTS() + 10, R"([{"key": "gems", "quantity": 5}])"));
  EXPECT_TRUE(Logged("The store's entry gems5 grants nothing, and is not sold"));
  EXPECT_EQ(Running(), "offer1");
  game.GetClock().Advance(99s);
  EXPECT_EQ(Running(), "offer1") << "its duration outlasts its window";
  game.GetClock().Advance(1s);
  EXPECT_EQ(Running(), "later");
  game.GetClock().Advance(100s);
  EXPECT_EQ(Running(), "none");
  App::Game()->SetPayer(true);
  EXPECT_EQ(Running(), "payers");
}

// A duration out of its range is held before it is added to the time of the choice: the offer runs in its window, as
// one without a duration does, and is neither over as it is chosen nor running for years.
TEST_F(OffersTest, AnOfferWhoseDurationIsOutOfItsRangeRunsInItsWindow) {
  Launch();
  SpecialOffer::LoadJson(fmt::format(R"({{"shopItems": {{
      "gems3": {{"name": "negative", "duration": -100, "end": {0}, "content": {2}}},
      "gems4": {{"name": "long", "duration": 1000000000, "start": {0}, "end": {1}, "content": {2}}}}}}})",
                                     NetworkTime::NowTS() + 50, NetworkTime::NowTS() + 100,
                                     R"([{"key": "gems", "quantity": 5}])"));
  EXPECT_EQ(Running(), "negative");
  game.GetClock().Advance(49s);
  EXPECT_EQ(Running(), "negative");
  game.GetClock().Advance(1s);
  EXPECT_EQ(Running(), "long");
  // This is 50 seconds after the start, so the end lies at 100, where the window closes. The
  // billion seconds asked for do not move it.
  EXPECT_EQ(SpecialOffer::EndTime(*SpecialOffer::GetActiveOffer()), NetworkTime::NowTS() + 50);
  game.GetClock().Advance(50s);
  EXPECT_EQ(Running(), "none");
  EXPECT_TRUE(Logged("The special offer gems3's duration in seconds is -100, which is refused for 0"));
}

TEST_F(OffersTest, TheRunningOfferSurvivesALaunchWithoutAStore) {
  Launch();
  ASSERT_EQ(Running(), "pearl_of_the_tide");
  SpecialOffer::CleanInstance();
  SetOutcome("store.start", "AppNotKnown");
  // The store fails to start on this launch, so the offer has to come from what was kept of the
  // earlier choice and not from products of the store.
  Launch();
  ASSERT_FALSE(App::IAP()->Initialized());
  EXPECT_EQ(Running(), "pearl_of_the_tide");
}

TEST_F(OffersTest, ThePopupIgnoresOtherProductsAndClosesWhenTimeIsUp) {
  Launch();
  ASSERT_TRUE(SpecialOffer::IsActive());
  bool declined = false;
  PopupSpecialOffer::Show([&] { declined = true; });
  SetOutcome("store.purchase", "cancel");
  game.Tap("@Buy");
  game.Wait(1s);
  // A purchase of another product reaches the popup as well, and must neither end the offer nor
  // count as buying it.
  IAP::onPurchase.Raise("gems1");
  EXPECT_TRUE(SpecialOffer::IsActive());
  EXPECT_TRUE(SpecialOffer::PopupSeen());

  // Running out of time closes the popup without the callback for declining, since the player has
  // decided nothing.
  game.GetClock().Advance(1h);
  game.Wait(3s);
  EXPECT_FALSE(IsVisible("@PopupSpecialOffer"));
  EXPECT_FALSE(declined);
}

TEST_F(OffersTest, AnInterruptedPurchaseGrantsThePaidOfferAndNotACancelledOneAndEndsIt) {
  const std::string small =
      R"({"shopItems": {"offer_special": {"name": "small", "content": [{"key": "gems", "quantity": 5}]}}})";
  const std::string large =
      R"({"shopItems": {"offer_special": {"name": "large", "content": [{"key": "gems", "quantity": 500}]}}})";
  const auto try_to_buy = [this](const std::string& offers, const std::string& outcome) {
    SpecialOffer::LoadJson(offers);
    // A failed assertion leaves this lambda and not the test, which then goes on with the next
    // step.
    ASSERT_TRUE(SpecialOffer::IsActive());
    // The entry is noted before the purchase starts. Both offers use the same product, so the
    // product alone does not tell which content was paid for.
    App::ShopConfig()->SetLastItemPurchased(SpecialOffer::GetActiveOffer());
    SetOutcome("store.purchase", outcome);
    App::IAP()->DoBuyConsumableAsync("offer_special");
    game.Wait(1s);
  };
  Admin({"parameter", "set", "specialoffer", large});
  Launch();
  const int gems = App::Game()->Gems();
  try_to_buy(small, "cancel");
  try_to_buy(large, "interrupt");
  // The relaunch settles the interrupted purchase with the 500 gems of the large offer. A grant
  // for the cancelled one would show as 5 gems, alone or on top.
  Launch();
  EXPECT_EQ(App::Game()->Gems(), gems + 500);
  EXPECT_EQ(Running(), "none");
}

TEST_F(OffersTest, ALimitedOfferIsLiveOnlyWithinAClosedWindow) {
  Launch();
  const ShopConfig::Entry starter = App::ShopConfig()->Find("offer_starter");
  const int now = static_cast<int>(NetworkTime::NowTS());
  for (const auto& [start, end, live] :
       {std::tuple{0, 0, false}, {now + 1, now + 9, false}, {0, now, false}, {now, now + 1, true}}) {
    // The entry is shared with the shop, so ShouldShow sees the new window. The start belongs to
    // it and the end does not, and an entry without times is never live. The last row leaves a
    // live window for the checks after the loop.
    starter->start = start;
    starter->end = end;
    EXPECT_EQ(PopupLimitedTimeOffer::ShouldShow("offer_starter"), live) << start << " to " << end;
  }
  Prefs::SetString("QOVA2_Limited_Offer_Popup_Seen", "offer_starter_b");
  EXPECT_TRUE(PopupLimitedTimeOffer::ShouldShow("offer_starter"));
  App::Game()->SetStarterOfferPurchased(true);
  EXPECT_FALSE(PopupLimitedTimeOffer::ShouldShow("offer_starter"));
}

}  // namespace
}  // namespace tidemates
