// The quests and their progress, reached as `App::GetQuests()`.
#pragma once

#include "economy/quests/quest_keys.h"
#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: holds no quests.
class Quest : public Component {
 public:
  using Category = QuestCategory;
  using Group = QuestGroup;
  using DailyGroup = DailyQuestGroup;

  struct Status {
    int value = 0;
  };

  void LoadDefinition() {}
  struct GroupStatus {
    int numClaimable = 0;
  };
  GroupStatus GetGroupStatusList(Group) { return {}; }
  const Status* GetCurrentStatus(Group, Category) const { return nullptr; }
  static Category GetCategoryFromString(std::string_view /*text*/) { return {}; }
  void OnEventAdd(Category, int /*amount*/) {}
  void CheckEpisodesQuest() {}
};

}  // namespace tidemates
