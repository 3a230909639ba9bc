/*
 * Checks quests from their definition file to the payout: counting events, claiming tiers,
 * refusing faulty definitions, the daily sets, toasts and the quest tab. The fixture mounts a
 * small definition file in memory and opens a book. Events raise counters in the game's save, a
 * quest's status compares its counter with the goal of the current tier, and a claim moves it to
 * the next. The last test reads the real definitions and checks their texts, icons and rewards.
 */
#include "economy/quests/quest.h"

#include "core/popups/popup_info.h"
#include "core/popups/popup_manager.h"
#include "core/time/network_time.h"
#include "economy/quests/mobile_tab.h"
#include "economy/quests/quest_item_panel.h"
#include "integrations/analytics/analytics.h"
#include "online/downloads/resources_ex.h"
#include "support/analytics_events.h"
#include "support/app_fixture.h"
#include "support/memory_resources.h"

namespace tidemates {
namespace {

using enum QuestCategory;
using enum QuestGroup;

// The two "nonsense" entries name no known quest and must be passed over. The second daily set is
// empty on purpose, and snorkel counts only in one season.
constexpr char kDefinitions[] = R"({
  "daily": {"daily0": {"levels": {"require": 0}, "nonsense": {}}, "daily1": {}},
  "quest": {
    "romance": {"order": 2, "require": 2, "rewards": [{"key": "lives", "quantity": 1}, {"key": "gems", "quantity": 7}],
                "next": {"order": 2, "require": 3, "rewards": [{"key": "gems", "quantity": 9}]}},
    "snorkel": {"order": 1, "require": 1, "hidden": true, "seasons": ["sunmere_4"]},
    "catchemall": {"order": 3, "require": 4},
    "stars": {"order": 4, "require": 7},
    "nonsense": {}
  }})";

class QuestTest : public AppTest {
 protected:
  QuestTest() {
    Define(kDefinitions);
    App::SetBook("highward_1");
    Analytics::Initialized();
  }

  static void Define(const std::string& json) { test::MountFiles({{"Data/Quests/quests.json", json}}); }
  // Asking for a quest without a status throws here, so tests of refused quests call
  // GetCurrentStatus themselves.
  Quest::QuestStatusInfo Status(QuestCategory category) { return quests->GetCurrentStatus(global, category).value(); }
  // This writes the counter straight into the save, past OnEventAdd and its check of the current
  // book.
  static void SetCounter(QuestCategory category, int value) { App::Game()->SaveQuestProgress(global, category, value); }
  bool Appears(std::string_view target) {
    return game.WaitUntil([&] { return IsVisible(target); });
  }

  // The rows of the quest tab, from the top.
  std::vector<Ref<QuestItemPanel>> OpenTab() {
    Show(R"(<Object anchor="stretch">
              <MobileTab name="Tab" key="quest" mainPage="Page" mainPageTemplate="Row"/>
              <Use template="quests/Page" name="Page" icon="quest" heading="" hint=""/>
            </Object>)");
    Get<MobileTab>("Tab")->Select();
    game.Wait(1s);
    return Stage()->GetComponentsInChildren<QuestItemPanel>();
  }

  // This is fetched before the constructor's body mounts the definitions. That works because the
  // quests read their file when they are asked, not when they are fetched.
  Ref<Quest> quests = App::GetQuests();
};

TEST_F(QuestTest, AdvancesOneTierAClaimAndThenStopsCounting) {
  EXPECT_FALSE(quests->DoClaim(global, romance));
  // Claims do not use up the counter. 2 + 3 = 5 meets the first goal of 2 and also the second of
  // 3, so two claims succeed in a row and the third finds no tier left.
  quests->OnEventAdd(romance, 2);
  quests->OnEventAdd(romance, 3);
  EXPECT_EQ(Status(romance).value, 5);
  EXPECT_EQ(quests->DoClaim(global, romance).value().tier, 0);
  EXPECT_EQ(quests->DoClaim(global, romance).value().require, 3);
  EXPECT_FALSE(quests->DoClaim(global, romance));

  // After the last tier the status has tier -1 and value 0, and a further event leaves the saved 5
  // as it is.
  quests->OnEventAdd(romance, 1);
  EXPECT_EQ(Status(romance).tier, -1);
  EXPECT_EQ(Status(romance).value, 0);
  EXPECT_EQ(App::Game()->GetQuestProgress(global, romance), 5);
}

TEST_F(QuestTest, IgnoresEventsOfOtherBooksAndUnknownQuests) {
  // An unknown name is refused, and names are case-sensitive. The hottub is a known quest that
  // this file does not define, so its event is accepted but not counted.
  EXPECT_FALSE(quests->OnEventAdd("Romance", 1));
  EXPECT_TRUE(quests->OnEventAdd("hottub", 1));
  EXPECT_EQ(App::Game()->GetQuestProgress(global, hottub), 0);

  quests->OnEventAdd(snorkel, 1);
  EXPECT_EQ(Status(snorkel).value, 0);
  App::SetBook("sunmere_4");
  quests->OnEventAdd(snorkel, 1);
  EXPECT_EQ(Status(snorkel).value, 1);
}

TEST_F(QuestTest, KeepsTryingAFaultyFile) {
  for (const char* text : {"", "{", "{}", R"({"quest": {"romance": {"next": 3}}})"}) {
    // A file that fails to load must not be remembered as empty. The good definitions mounted
    // after the loop are picked up by the same object, and snorkel leads the list by its order of
    // 1.
    Define(text);
    EXPECT_FALSE(quests->GetCurrentStatus(global, romance)) << text;
    EXPECT_TRUE(quests->GetGroupStatusList(global).list.empty()) << text;
  }
  Define(kDefinitions);
  EXPECT_EQ(quests->GetGroupStatusList(global).list.front().category, snorkel);
}

// A tier that nothing has to be done for would be collected with the one before it, or at once.
TEST_F(QuestTest, AQuestWhoseGoalsDoNotRiseIsRefusedWhole) {
  Json flat = {{"require", 0}, {"rewards", {{{"key", "gems"}, {"quantity", 100}}}}};
  // The chain is built from its last tier outwards and ends with 50 tiers, all with the goal 0 and
  // only the innermost with a reward. Were it accepted, 50 claims at once would reach it.
  for (int tier = 0; tier < 49; ++tier) flat = {{"require", 0}, {"next", flat}};
  Define(DumpJson(Json{
      {"daily", {{"daily0", {{"levels", {{"require", 0}}}, {"points", {{"require", 0}, {"next", {{"require", 0}}}}}}}}},
      {"quest",
       {{"romance", {{"require", 2}, {"next", {{"require", 2}}}}},
        {"snorkel", {{"require", -3}}},
        {"stars", flat},
        {"catchemall", {{"require", 1}, {"next", {{"require", 5}}}}}}}}));
  EXPECT_TRUE(quests->GetCurrentStatus(global, catchemall));
  EXPECT_TRUE(Logged("The quest romance is refused: its goals must rise from 1 on, and a tier's is 2 after 2"));
  EXPECT_TRUE(Logged("The quest snorkel is refused: its goals must rise from 1 on, and a tier's is -3 after 0"));
  EXPECT_TRUE(Logged("The quest stars is refused: its goals must rise from 1 on, and a tier's is 0 after 0"));
  // A daily quest may start at the goal 0, so levels stands, but the next goal must still be
  // higher than the one before.
  EXPECT_TRUE(Logged("The quest points is refused: its goals must rise from 0 on, and a tier's is 0 after 0"));
  EXPECT_FALSE(Logged("The quest levels is refused"));
  for (const QuestCategory category : {romance, snorkel, stars})
    EXPECT_FALSE(quests->GetCurrentStatus(global, category));
  const std::vector<Quest::QuestStatusInfo> today = quests->GetGroupStatusList(daily).list;
  ASSERT_EQ(today.size(), 1);
  EXPECT_EQ(today.front().category, levels);
}

// A tier whose rewards are all refused, one by one or as a whole, would offer a Collect that grants nothing; a tier
// that keeps some of its rewards is collected with them.
TEST_F(QuestTest, AQuestWithATierThatGrantsNothingIsRefusedWhole) {
  const Json gems = {{"key", "gems"}, {"quantity", 100'000}};
  // The parentheses matter: they make an array of 100 copies, where braces would make an array of
  // the two values. Each copy could be granted alone, but together they are refused as a whole.
  const Json heap(100, gems);
  const Json mixed = {gems, {{"key", "diamonds"}, {"quantity", 5}}};
  Define(DumpJson(
      Json{{"daily", {{"daily0", {{"levels", {{"require", 0}, {"rewards", heap}}}, {"points", {{"require", 0}}}}}}},
           {"quest",
            {{"romance", {{"require", 1}, {"rewards", {gems}}, {"next", {{"require", 2}, {"rewards", {mixed[1]}}}}}},
             {"catchemall", {{"require", 1}, {"rewards", mixed}}}}}}));
  // The first tier of romance is sound, yet its second offers nothing but an unknown item, and
  // that refuses the entire quest. Catchemall keeps the gems of its mixed rewards. A tier that
  // lists no rewards, like that of points, is not refused.
  EXPECT_FALSE(quests->GetCurrentStatus(global, romance));
  EXPECT_TRUE(Logged("The quest romance is refused: a tier's rewards, at the goal 2, were all refused"));
  EXPECT_TRUE(Logged("The quest levels is refused: a tier's rewards, at the goal 0, were all refused"));
  ASSERT_TRUE(quests->GetCurrentStatus(global, catchemall));
  EXPECT_EQ(Status(catchemall).rewards, std::vector{GameItem(GameItemType::gems, 100'000)});
  const std::vector<Quest::QuestStatusInfo> today = quests->GetGroupStatusList(daily).list;
  ASSERT_EQ(today.size(), 1);
  EXPECT_EQ(today.front().category, points);
}

TEST_F(QuestTest, CountsDownAfterTheLastDailyClaimAndThenSwitchesSets) {
  const auto today = [&] { return quests->GetGroupStatusList(daily); };
  EXPECT_EQ(today().dailyGroup.ToString(), "daily0;0");
  // Levels has the goal 0 and is the one known quest of its set, so this claim completes the day.
  // It also counts as one for catchemall.
  ASSERT_TRUE(quests->DoClaim(daily, levels));
  EXPECT_EQ(Status(catchemall).value, 1);
  const std::int64_t due = NetworkTime::NowTS() + 24 * 3600;
  // The two seconds show that the countdown is fixed at the claim: asking for the list later does
  // not push it back.
  game.Wait(2s);
  EXPECT_EQ(today().dailyGroup.unlockTS, due);

  App::Game()->SetDailyQuestGroup({"daily0", NetworkTime::NowTS() - 1});
  // The second set is empty, so its countdown starts at once.
  const Quest::GroupStatus next = today();
  EXPECT_EQ(next.dailyGroup.key, "daily1");
  EXPECT_GT(next.dailyGroup.unlockTS, due);
  // Changing sets clears the claims of the old one, so its quests can be claimed again when it
  // returns.
  EXPECT_EQ(App::Game()->GetQuestCategoryClaimed(daily, levels), 0);
}

TEST_F(QuestTest, ShowsToastsInTurnAndReportsACompletionOnce) {
  // The goal of 2 is reached by the second report. The third goes beyond it and must not report
  // the completion again.
  for (int report = 0; report < 3; ++report) quests->OnEventAdd(romance, 1);
  quests->OnEventAdd(stars, 5);
  for (const char* text : {"0 / 2", "1 / 2", "2 / 2", "5 / 7"}) EXPECT_TRUE(Appears(text)) << text;
  game.Wait(3s);
  EXPECT_EQ(PopupManager::Instance()->OverlayTransform()->ChildCount(), 0);
  const auto completions = AnalyticsEvents("quest_completed");
  ASSERT_EQ(completions.size(), 1u);
  // The event counts just the gems of the tier's rewards, 7, and leaves out the life.
  EXPECT_EQ(completions[0]["gem_reward"], 7);
}

// Beside a price the balances stay in sight: the toast comes to rest below them and below the ticket timer.
TEST_F(QuestTest, AToastRestsBelowTheBalancesThatItWouldCover) {
  // A spent ticket starts the refill, which is what makes the timer visible.
  App::Game()->TicketsAdd(-1, "test");
  const Ref<SceneObject> header = Show(R"(<Use template="story/Balances" name="Balances"/>)");
  game.Wait(1s);
  const Ref<SceneObject> timer = header->FindDescendant("Timer");
  ASSERT_TRUE(timer->ActiveInHierarchy());
  quests->OnEventAdd(romance, 1);
  game.Wait(1s);
  const Ref<SceneObject> toast = PopupManager::Instance()->OverlayTransform()->FindDescendant("Card");
  ASSERT_TRUE(toast);
  // The y axis points up, so the toast's upper edge has to lie below the lower edge of the timer
  // and of the balances.
  EXPECT_LT(toast->WorldRect().max.y, timer->WorldRect().min.y);
  EXPECT_LT(toast->WorldRect().max.y, header->WorldRect().min.y);
}

TEST_F(QuestTest, AToastThatEndsLeavesAnOpenPopupShowing) {
  bool showing = false;
  // The subscription comes before the popup opens, so the flag first turns true. If the end of the
  // toast announced that nothing is showing, it would turn false.
  PopupManager::Instance()->OnShowingPopups.Subscribe(quests, [&](bool now) { showing = now; });
  PopupInfo::ShowLiteral("Title", "Body");
  quests->OnEventAdd(romance, 1);
  game.Wait(5s);
  EXPECT_TRUE(showing);
}

TEST_F(QuestTest, RanksRowsByProgressAndHidesSecrets) {
  // Progress is capped at the goal before rows are ranked. Stars at 8 of 7 is no further than
  // catchemall at 4 of 4, so their order decides, 3 before 4. Snorkel has order 1 but no progress
  // and comes last.
  SetCounter(romance, 5);
  SetCounter(catchemall, 4);
  SetCounter(stars, 8);
  std::vector<std::string> names;
  for (const auto& row : OpenTab()) names.push_back(row->Object()->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"daily_romance", "daily_catchemall", "daily_stars", "daily_snorkel"}));
  EXPECT_TRUE(IsVisible("2 / 2"));
  EXPECT_FALSE(IsVisible("Under the Surface"));

  // One point is enough to reveal the hidden quest's title, and selecting the tab again refreshes
  // its rows.
  SetCounter(snorkel, 1);
  Get<MobileTab>("Tab")->Select();
  EXPECT_TRUE(Appears("Under the Surface"));
}

TEST_F(QuestTest, ARowPaysOnlyWhileItsQuestIsClaimable) {
  SetCounter(romance, 2);
  App::Game()->SetGems(0);
  const Ref<QuestItemPanel> row = OpenTab().front();
  // The counter of 2 pays the first tier. The next needs 3, so the second call must pay nothing
  // and the gems stay at 7. The reported source ends with the number of the tier paid, 0.
  row->OnFinish();
  row->OnFinish();
  EXPECT_EQ(App::Game()->Gems(), 7);
  EXPECT_EQ(AnalyticsEvents("earn_virtual_currency").at(0)["source_id"], "REWARDQUEST_romance0");
}

TEST_F(AppTest, EveryBuiltInQuestHasItsTextsIconAndValidRewards) {
  const auto data = TryParseRecord<Quest::QuestData>(ResourcesEx::LoadText("Data/Quests/quests").value()).value();
  std::vector<Quest::QuestSet> sets{data.quest.value()};
  for (const auto& [key, set] : data.daily) sets.push_back(set);
  for (const Quest::QuestSet& set : sets) {
    for (const auto& [name, first] : set) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(ParseEnum<QuestCategory>(name));
      // Tiers form a chain of owned pointers, each holding the next, and the last one holds none.
      for (const Quest::QuestItem* tier = &first; tier != nullptr; tier = tier->next.get()) {
        // A label of 0 adds nothing to the names. With label 2 and no key of its own, a tier of
        // romance needs the texts quest_romance2 and quest_romance2_info.
        const std::string label = tier->label != 0 ? std::to_string(tier->label) : "";
        const std::string text = tier->key.value_or("quest_" + name) + label;
        EXPECT_TRUE(App::HasTextKey(text) && App::HasTextKey(text + "_info"));
        EXPECT_TRUE(ResourcesEx::LoadSprite("icons/quests/" + (tier->icon.empty() ? name : tier->icon) + label));
        EXPECT_TRUE(std::ranges::all_of(tier->rewards, &GameItem::IsValid));
      }
    }
  }
}

}  // namespace
}  // namespace tidemates
