// The player's reward messages, reached as `App::GetInbox()`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: holds no messages.
class Inbox : public Component {
 public:
  struct InboxItem {
    std::string category;
    std::int64_t claimedTS = 0;  // epoch milliseconds; 0 while unclaimed
    std::string uid;
    int status = 0;  // 1 once claimed
  };

  // Merges {"inbox": the cloud node}; gives whether it was taken in, and whether it held new messages.
  std::pair<bool, bool> AddItems(const std::string& /*json*/) { return {false, false}; }
  bool Save() { return true; }
  // The messages by id.
  std::string GetJson() const { return "{}"; }
  // Oldest first.
  std::vector<InboxItem> GetData() const { return {}; }
};

}  // namespace tidemates
