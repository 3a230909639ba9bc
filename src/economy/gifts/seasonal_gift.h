// Gifts that the remote configuration offers for a while.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Incomplete: only what the use counts need; no record is loaded, offered or claimed.
namespace tidemates::SeasonalGift {

struct SeasonalGiftProfile {
  std::string ID;
  // For `BusinessRules::CheckCondition`; a profile without one never applies.
  std::string Condition;
  std::int64_t Cooldown = 0;  // seconds
  int Limit = 0;
};

struct SeasonalGiftData {
  std::string Key;
  // In order of priority.
  std::vector<SeasonalGiftProfile> Profiles;
};

inline void LoadJson(const std::string& /*json*/) {}

struct SeasonalGiftInfo {
  std::string key;
  std::string actionURL;
};
inline std::vector<SeasonalGiftInfo> AnyAvailable() { return {}; }

}  // namespace tidemates::SeasonalGift
