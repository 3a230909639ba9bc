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
  };

  // Oldest first.
  std::vector<InboxItem> GetData() const { return {}; }
};

}  // namespace tidemates
