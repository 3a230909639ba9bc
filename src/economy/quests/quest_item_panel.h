// One quest's row on the phone.
#pragma once

#include "economy/quests/quest.h"

namespace tidemates {

// Incomplete: shows nothing.
class QuestItemPanel : public Component {
 public:
  void UpdateProgress(const Quest::Status* /*status*/) {}
};

}  // namespace tidemates
