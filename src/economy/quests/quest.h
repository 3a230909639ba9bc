// The quests, reached as `App::GetQuests()`: their definitions, the status that the saved counters give each, claims,
// and the cycle of the two daily sets. Whoever claims a quest grants its rewards.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/items/game_item.h"
#include "economy/quests/quest_keys.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"

namespace tidemates {

class Quest : public Component {
 public:
  using Category = QuestCategory;
  using Group = QuestGroup;
  using DailyGroup = DailyQuestGroup;

  // One tier of a quest.
  struct QuestItem {
    static void Describe(Schema<QuestItem>& schema);

    std::string info;
    int order = 0;
    // The base of the text keys, in place of "quest_" and the category.
    std::optional<std::string> key;
    // Under "icons/quests/"; the category when empty.
    std::string icon;
    // The counter is never reset between tiers, so this is a total.
    int require = 0;
    // Selects numbered texts unless 0.
    int label = 0;
    bool hidden = false;
    std::vector<GameItem> rewards;
    // Set as it is read when it offered rewards and none of them was grantable: its Collect would grant nothing.
    bool rewardsRefused = false;
    std::shared_ptr<const QuestItem> next;
    // The books in which progress counts; all when empty. Only the first tier's list is read.
    std::vector<std::string> seasons;
  };

  // First tiers by category name.
  using QuestSet = OrderedMap<std::string, QuestItem>;

  // The file "Data/Quests/quests".
  struct QuestData {
    static void Describe(Schema<QuestData>& schema);

    std::string version;
    std::string tag;
    OrderedMap<std::string, QuestSet> daily;
    std::optional<QuestSet> quest;
  };

  struct QuestStatusInfo {
    static void Describe(Schema<QuestStatusInfo>& schema);

    bool IsCollected() const { return tier < 0; }
    bool IsClaimable() const { return !IsCollected() && value >= require; }
    std::string GetTitle() const;
    std::string GetBody() const;
    std::string ToString() const;

    Group group = Group::global;
    Category category = Category::none;
    std::string strCategory;
    std::string icon;
    std::string strGroup;
    // From 0; -1, with a value of 0, once every tier is claimed.
    int tier = 0;
    int value = 0;
    int label = 0;
    bool hidden = false;
    int require = 0;
    // The base of the text keys.
    std::string text;
    std::vector<GameItem> rewards;
    int order = 0;
  };

  struct GroupStatus {
    static void Describe(Schema<GroupStatus>& schema);

    bool IsAllClaimed() const { return std::cmp_equal(numCollected, list.size()); }
    std::string ToString() const;

    DailyGroup dailyGroup;
    // By ascending `order`.
    std::vector<QuestStatusInfo> list;
    int numCollected = 0;
    int numInProgress = 0;
    int numClaimable = 0;
  };

  static constexpr std::string_view logHeader = "<b><color=cyan>QUEST MANAGER</color></b> ";

  // Queries call it themselves while no definitions are held.
  bool LoadDefinition();
  static Category GetCategoryFromString(std::string_view text);

  // Adds to a global quest, and shows the toast while its tier is incomplete. False only for an unknown name.
  bool OnEventAdd(Category category, int quantity);
  bool OnEventAdd(std::string_view category, int quantity);
  void CheckEpisodesQuest() { OnEventAdd(Category::episodes, 1); }

  // The first tier of a global quest, or null. Valid until the definitions are loaded again.
  const QuestItem* GetQuestItem(Group group, Category category) const;
  std::optional<QuestStatusInfo> GetStatusWithValue(Group group, Category category, int value);
  std::optional<QuestStatusInfo> GetCurrentStatus(Group group, Category category);

  // Moves on one tier and saves. Gives the status that was claimed; nothing when there was none to claim.
  std::optional<QuestStatusInfo> DoClaim(Group group, Category category);

  // For the daily group it performs a due refresh, and starts the countdown once nothing is left in progress.
  GroupStatus GetGroupStatusList(Group group);
  // Performs a due refresh.
  std::vector<Category> GetDailyList(DailyGroup& daily_group);

 private:
  bool EnsureLoaded() { return data_ || LoadDefinition(); }
  const QuestItem* FindFirstTier(Group group, const std::string& category) const;
  std::vector<Category> GetGlobalList();

  // When held, it has its global quests.
  std::optional<QuestData> data_;
};

}  // namespace tidemates
