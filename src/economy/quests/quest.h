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

  void LoadDefinition() {}
};

}  // namespace tidemates
