// Gifts that the remote configuration offers for a while, to the players that their profiles name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "economy/items/game_item.h"

namespace tidemates::SeasonalGift {

struct SeasonalGiftProfile {
  static void Describe(Schema<SeasonalGiftProfile>& schema);

  std::string ID;
  // For `BusinessRules::CheckCondition`; a profile without one never applies.
  std::string Condition;
  std::int64_t Cooldown = 0;  // seconds
  int Limit = 0;
};

struct SeasonalGiftData {
  static void Describe(Schema<SeasonalGiftData>& schema);

  std::string Key;
  // The name of a downloaded `PopupSeasonalGift` template.
  std::string Prefab;
  // Decimal epoch seconds on the device clock; empty leaves that end open.
  std::string StartTS;
  std::string EndTS;
  std::vector<GameItem> Gifts;
  // In order of priority.
  std::vector<SeasonalGiftProfile> Profiles;
  std::string ActionURL;
};

struct SeasonalGifts {
  static void Describe(Schema<SeasonalGifts>& schema) { schema.Field("popups", &SeasonalGifts::popups); }

  std::vector<SeasonalGiftData> popups;
};

struct SeasonalGiftInfo {
  std::string key;
  std::string actionURL;
};

// Replaces the record, unless the text is empty or "{}".
void LoadJson(const std::string& json);
// Drops the faulty gifts and says whether any is left.
bool IsValid();
void CleanInstance();

// The gifts that may be offered now, in the record's order.
std::vector<SeasonalGiftInfo> AnyAvailable();
// Both are empty for an unknown key.
std::string Prefab(std::string_view key);
std::vector<GameItem> Gifts(std::string_view key);

// Counts, grants and saves every gift of that key, which is then not offered until the record is loaded again.
void Claim(const std::string& key);

}  // namespace tidemates::SeasonalGift
