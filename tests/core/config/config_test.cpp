/*
 * Checks how settings are resolved from the remote record, the built-in file and the default in
 * each getter, and how A/B assignments persist. Records are handed over as JSON text, good or
 * damaged, and the getters are read afterwards. A/B variants are stored with the player's game, so
 * they outlast a restart.
 */
#include "core/config/config.h"

#include "core/config/ab_tests.h"
#include "economy/items/game_item.h"
#include "support/app_fixture.h"

namespace tidemates {
namespace {

using ConfigTest = AppTest;

// "Misc/shareapplevelappear" is 0 in the built-in file and 23 in its getter.
TEST_F(ConfigTest, TheRemoteRecordWinsEvenWithTheWrongType) {
  EXPECT_FALSE(Config::HasRemoteConfig());
  // The rounds build on each other: the empty record keeps the 5 of the one before. A text where a
  // number belongs still hides the built-in 0, so the getter's 23 applies. Null counts as absent,
  // names are case-sensitive and a cut-off record is dropped, so these three end at the built-in
  // 0.
  for (const auto& [record, level] : {std::pair{R"({"Misc": {"shareapplevelappear": 5}})", 5},
                                      {"", 5},
                                      {R"({"Misc": {"shareapplevelappear": "5"}})", 23},
                                      {R"({"Misc": {"shareapplevelappear": null}})", 0},
                                      {R"({"misc": {"shareapplevelappear": 5}})", 0},
                                      {R"({"Misc": {"shareapplevelappear": 5)", 0}}) {
    Config::UpdateConfigRemote(record);
    EXPECT_EQ(Config::ShareAppLevelAppear(), level) << record;
    EXPECT_TRUE(Config::HasRemoteConfig());
  }
  EXPECT_TRUE(Logged("remote_config_malformed::KEY_CONFIG"));
}

TEST_F(ConfigTest, PricesTiersAndFallsBackOnBadValues) {
  EXPECT_EQ(Config::PremiumOptionPrice({}), 10);
  EXPECT_EQ(Config::PremiumOptionPrice({"D", "A"}), 17);
  EXPECT_EQ(Config::PremiumOptionPrice({"C"}), 29);
  EXPECT_EQ(Config::GetShareAppReward(), std::vector{GameItem(GameItemType::gems, 75)});
  EXPECT_EQ(Config::GetGameUpdateGemsAsReward(), std::vector{GameItem(GameItemType::gems, 250)});

  Config::UpdateConfigRemote(
      R"({"Lives": {"maxLives": 0}, "Misc": {"shareAppRewardJSON": "[]", "gameUpdateRewardGems": 40},
                                 "FreeOutFit": {"b_1": {"episodesList": "[3, 12]"}}})");
  // Zero is no usable maximum and gives way to 2, whereas the empty reward list is a valid value
  // and is taken as it is.
  EXPECT_EQ(Config::TicketsMaxAmount(), 2);
  EXPECT_TRUE(Config::GetShareAppReward().empty());
  EXPECT_TRUE(Config::GetFreeOutfitEpisodeList("b_1", 12));
  // The list is a text holding JSON. Its numbers are compared whole, so the 2 within 12 does not
  // match.
  EXPECT_FALSE(Config::GetFreeOutfitEpisodeList("b_1", 2));
  EXPECT_EQ(Config::GetGameUpdateGemsAsReward(), std::vector{GameItem(GameItemType::gems, 40)});
}

TEST_F(ConfigTest, AnABAssignmentIsNeverTakenBack) {
  ABTests::LoadTestNarrative(R"({"4": {"3": "_B "}})");
  ABTests::LoadTestS5UnlockAllCloset(R"({"enabled": true})");
  RestartApp();
  // Episode 3 is already assigned and keeps its variant, while episode 5 is new and gets one. The
  // 7 is no table of episodes and is skipped, and the broken record after it changes nothing.
  ABTests::LoadTestNarrative(R"({"4": {"3": "_c", "5": "_c"}, "1": 7})");
  ABTests::LoadTestS5UnlockAllCloset(R"({"enabled": false})");
  ABTests::LoadTestNarrative("{");

  EXPECT_EQ(ABTests::AB_Narrative(4, 3), "_b");
  EXPECT_EQ(ABTests::AB_Narrative(4, 5), "_c");
  EXPECT_EQ(ABTests::AB_Narrative(1, 1), "");
  EXPECT_TRUE(ABTests::AB_S5UnlockAllCloset());
  EXPECT_TRUE(Logged("remote_config_malformed::KEY_AB_NARRATIVE"));
}

TEST_F(ConfigTest, AVariantThatIsNoTextIsStoredAsItsText) {
  ABTests::LoadTestNarrative(R"({"1": {"5": 2, "6": true, "7": 0.5}})");
  const Ref<Game> game = App::Game();
  for (const auto& [episode, text] : {std::pair{"5", "2"}, {"6", "True"}, {"7", "0.5"}}) {
    EXPECT_EQ(game->GetString(episode, game->abTestsNarrative() / "1", "absent"), text) << episode;
    EXPECT_EQ(game->dictToUpload().at(std::string("/abtests/narrative/1/") + episode), text) << episode;
  }
  // The stored text is "True"; lower case is applied only on reading, as with "_B " above.
  EXPECT_EQ(ABTests::AB_Narrative(1, 6), "true");
}

}  // namespace
}  // namespace tidemates
