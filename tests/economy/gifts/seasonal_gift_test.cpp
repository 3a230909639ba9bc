/*
 * Checks which seasonal gifts are offered, what a claim grants and what the gift popup's buttons
 * do. Tests describe gifts as small changes to one sound gift, and the fixture loads the result
 * after setting the player's gems. Every load sets the gems again, while the claims counted so far
 * stay.
 */
#include "economy/gifts/seasonal_gift.h"

#include <gmock/gmock.h>

#include "core/popups/popup_manager.h"
#include "economy/gifts/popup_seasonal_gift.h"
#include "support/books.h"
#include "support/online_fixture.h"

namespace tidemates {
namespace {

using testing::ElementsAre;

class SeasonalGiftTest : public OnlineTest {
 protected:
  SeasonalGiftTest() { Launch(); }

  // Each entry changes a gift of 10 gems that a player with fewer than 50 may take once.
  static void Load(std::string_view changes) {
    Json record;
    for (const Json& change : ParseJson(changes)) {
      Json gift = ParseJson(R"({"Key": "a", "Prefab": "PopupGiftSeaside", "Gifts": [{"key": "gems", "quantity": 10}],
                                "Profiles": [{"ID": "poor", "Condition": "{gems<50}", "Limit": 1}]})");
      // The merge replaces whole top-level members, so a change to Gifts or Profiles has to give
      // the full value.
      gift.update(change);
      record["popups"].push_back(gift);
    }
    // 45 meets the condition of fewer than 50, and one grant of 10 ends it.
    App::Game()->SetGems(45);
    SeasonalGift::LoadJson(DumpJson(record));
  }

  static std::vector<std::string> Offered() {
    std::vector<std::string> keys;
    for (const auto& gift : SeasonalGift::AnyAvailable()) keys.push_back(gift.key);
    return keys;
  }
};

TEST_F(SeasonalGiftTest, OffersOnlySoundGiftsInTheirWindow) {
  Load(R"([{"Key": "open"}, {"Key": ""}, {"Prefab": ""}, {"EndTS": "soon"}, {"Gifts": [{"key": "coins"}]},
           {"StartTS": "4000000000"}, {"EndTS": "1000"}, {"Profiles": null},
           {"Key": "bare", "Gifts": null, "StartTS": "1000", "EndTS": "4000000000"}])");
  SeasonalGift::LoadJson("{}");
  EXPECT_THAT(Offered(), ElementsAre("open", "bare"));
  SeasonalGift::LoadJson("{broken");
  EXPECT_THAT(Offered(), ElementsAre());
}

TEST_F(SeasonalGiftTest, AGiftThatEndsItsOwnConditionIsStillCounted) {
  // Both gifts have the key a, so one claim grants both: 45 + 10 + 10 = 65. The reload returns to
  // 45 gems, where the condition holds again, so what withholds the gifts is the counted limit of
  // 1.
  Load("[{}, {}]");
  SeasonalGift::Claim("a");
  EXPECT_EQ(App::Game()->Gems(), 65);
  Load("[{}]");
  EXPECT_THAT(Offered(), ElementsAre());
}

TEST_F(SeasonalGiftTest, BothButtonsGrantButOnlyAcceptingOpensTheLink) {
  PopupManager::Initialize();
  test::MountBundle("game/popups");
  // The gifts are named after the buttons, so that one string both selects the gift and finds the
  // button to tap.
  Load(R"([{"Key": "@Close"}, {"Key": "@Claim"}, {"Key": "other", "Prefab": "Missing"}])");
  EXPECT_FALSE(PopupSeasonalGift::Show("other", "", {}));
  for (const auto& [button, gems, links] : {std::tuple{"@Close", 55, 0u}, {"@Claim", 65, 1u}}) {
    ASSERT_TRUE(PopupSeasonalGift::Show(button, "https://example.com/gift", {}));
    game.Tap(button);
    game.Wait(1s);
    game.Tap("@Touch");
    game.Wait(2s);
    EXPECT_EQ(App::Game()->Gems(), gems);
    EXPECT_EQ(Journalled("browser.open").size(), links);
  }
}

}  // namespace
}  // namespace tidemates
