// The switches that a platform must obey if it gathers usage statistics of its own. The desktop gathers none.
#pragma once

namespace tidemates {

struct UsageStatistics {
  bool may_start = true;
  bool limit_user_tracking = false;
};

inline UsageStatistics usage_statistics;

}  // namespace tidemates
