/*
 * Holds the seasonal gifts of the remote configuration in memory, answers which of them may be
 * offered now, and grants the one that is taken. Loading replaces the whole record and drops its
 * faulty gifts, so the other functions can rely on a key, a template and readable times. A claim
 * removes the gift from memory, while its use is counted in the saved game.
 */
#include "economy/gifts/seasonal_gift.h"

#include <ranges>

#include "core/app/app.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "engine/base/strings.h"

namespace tidemates::SeasonalGift {
namespace {

// One record shared by all the functions here. Loading or claiming changes it, so a pointer from
// `Find` must not be kept across either.
SeasonalGifts data;

bool IsTimeOrEmpty(const std::string& text) {
  // Empty is allowed because it means an open end, while text such as "soon" makes the gift
  // faulty.
  if (text.empty() || ParseInt64(text)) return true;
  Log::Info("SeasonalGifts time is not a number: {}", text);
  return false;
}

bool IsFaulty(const SeasonalGiftData& gift) {
  return gift.Key.empty() || gift.Prefab.empty() || !IsTimeOrEmpty(gift.StartTS) || !IsTimeOrEmpty(gift.EndTS) ||
         !IsGrantableWhole(gift.Gifts, fmt::format("The seasonal gift {}", gift.Key));
}

bool IsInSeason(const SeasonalGiftData& gift) {
  const std::int64_t now = NetworkTime::NowTS();
  // The start is included and the end is not: from "100" to "200" the gift is offered at 100 and
  // at 199 but no longer at 200.
  return now >= ParseInt64(gift.StartTS).value_or(INT64_MIN) && now < ParseInt64(gift.EndTS).value_or(INT64_MAX);
}

const SeasonalGiftData* Find(std::string_view key) {
  // The first match wins. Keys are not checked for duplicates, so for a repeated one `Prefab` and
  // `Gifts` answer from the first gift, while `Claim` takes them all.
  const auto gift = std::ranges::find(data.popups, key, &SeasonalGiftData::Key);
  return gift != data.popups.end() ? &*gift : nullptr;
}

}  // namespace

void SeasonalGiftProfile::Describe(Schema<SeasonalGiftProfile>& schema) {
  schema.Field("ID", &SeasonalGiftProfile::ID);
  schema.Field("Condition", &SeasonalGiftProfile::Condition);
  schema.Field("Cooldown", &SeasonalGiftProfile::Cooldown);
  schema.Field("Limit", &SeasonalGiftProfile::Limit);
}

void SeasonalGiftData::Describe(Schema<SeasonalGiftData>& schema) {
  schema.Field("Key", &SeasonalGiftData::Key);
  schema.Field("Prefab", &SeasonalGiftData::Prefab);
  schema.Field("StartTS", &SeasonalGiftData::StartTS);
  schema.Field("EndTS", &SeasonalGiftData::EndTS);
  schema.Field("Gifts", &SeasonalGiftData::Gifts);
  schema.Field("Profiles", &SeasonalGiftData::Profiles);
  schema.Field("ActionURL", &SeasonalGiftData::ActionURL);
}

void LoadJson(const std::string& json) {
  Log::Info("Load SeasonalGifts:{}", json);
  // An empty answer keeps the gifts loaded before.
  if (json.empty() || json == "{}") return;
  try {
    data = FromJson<SeasonalGifts>(ParseJson(json));
    // This call also does the cleaning, so it is needed whether or not the warning is.
    if (!IsValid()) Log::Warning("SeasonalGifts config is not valid: {}", json);
  } catch (const DataError& error) {
    // Text that does not parse ends the earlier offers as well, unlike an empty one.
    CleanInstance();
    Log::Info(error.what());
  }
}

bool IsValid() {
  std::erase_if(data.popups, IsFaulty);
  return !data.popups.empty();
}

void CleanInstance() { data = {}; }

std::vector<SeasonalGiftInfo> AnyAvailable() {
  std::vector<SeasonalGiftInfo> available;
  for (const SeasonalGiftData& gift : data.popups) {
    if (App::Game()->SeasonalGiftsAreAvailable(gift) && IsInSeason(gift))
      available.push_back({gift.Key, gift.ActionURL});
  }
  return available;
}

std::string Prefab(std::string_view key) {
  const SeasonalGiftData* gift = Find(key);
  return gift != nullptr ? gift->Prefab : "";
}

std::vector<GameItem> Gifts(std::string_view key) {
  const SeasonalGiftData* gift = Find(key);
  return gift != nullptr ? gift->Gifts : std::vector<GameItem>();
}

void Claim(const std::string& key) {
  std::vector<SeasonalGiftData> claimed;
  std::ranges::copy_if(data.popups, std::back_inserter(claimed), [&](const auto& gift) { return gift.Key == key; });
  // A second claim of the same key stops here, so the items are granted once for each load.
  if (claimed.empty()) return;
  // Removed before anything is counted or granted, so code that runs in response no longer finds
  // the gift on offer. The copies above keep its items for the steps below.
  std::erase_if(data.popups, [&](const auto& gift) { return gift.Key == key; });

  Game& game = *App::Game();
  // Counted first: the items may end the very condition, such as a low balance, that the use is counted under.
  for (const SeasonalGiftData& gift : claimed) game.ClaimSeasonalGifts(gift);
  // Two gifts A and B under one key are counted as A, B and granted as B, A.
  for (const SeasonalGiftData& gift : std::views::reverse(claimed)) {
    game.ItemsAdd(gift.Gifts, "REWARDSEOSONALGIFT");
  }
  game.Save();
}

}  // namespace tidemates::SeasonalGift
