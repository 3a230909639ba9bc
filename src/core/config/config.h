// The game's tunable values, read by '/'-separated paths: the remote record first, then the built-in "Data/Config",
// then each getter's default.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json.h"

namespace tidemates {

class GameItem;

namespace Config {

// A whole number that the backend or a configuration sets: the range in which it makes sense, and what stands for it
// outside.
struct Bounds {
  std::int64_t low = 0;
  std::int64_t high = 0;
  std::int64_t fallback = 0;
};
// `value` when it lies within `bounds`; otherwise their fallback, with a warning, told once, that names `what`.
std::int64_t InBounds(std::int64_t value, const Bounds& bounds, std::string_view what);

// Replaces the remote record. An empty text is ignored; a malformed one empties the record and alerts the developers.
void UpdateConfigRemote(std::string_view json_remote);
bool HasRemoteConfig();

// Null when there is none. The reference is good until the next remote record.
const Json& GetJsonNode(std::string_view path);
// A node of another type gives the default, even when the built-in file holds a good one.
std::string SafeGetString(std::string_view path, std::string_view default_value);
int SafeGetInt(std::string_view path, int default_value);
std::int64_t SafeGetLong(std::string_view path, std::int64_t default_value);
bool SafeGetBool(std::string_view path, bool default_value);

bool AdsEnabled();
int TicketsMaxAmount();
int TicketsMinutesToRecover();
int RestartVolumeCost();
int RestartEpisodeCost();
int GetDailyQuestRefreshHours();
int MinutesBetweenInboxFetch();
int RateUsFirstTime();
int RateUsNextTimesIncrement();
bool EpisodeBasedlocking();
int GetMaxCharacterCards(std::string_view book);
// Chosen on the first launch and remembered.
std::string DefaultBook();

// The gem price of the tier letter at the head of `queue`.
int PremiumOptionPrice(const std::deque<std::string>& queue);
bool SceneStruckEnabledState();
int S1_EvictedEpisode();
int S1_EvictionInfoStep(std::string_view book);
bool GetFreeOutfitEpisodeList(std::string_view book, int episode);
bool IsOptionListedInOutFitPopUpTrigger(std::string_view book, std::string_view option_id);
bool IsOptionListedInOutFitPopUpRetryTrigger(std::string_view book, std::string_view option_id);
int ETmeterinfoEpisode(std::string_view book);
int ETmeterinfoEpisodePoint(std::string_view book);
int ResetPopupTriggerEpisode(std::string_view book);
bool IsResetPopupTriggerScene(std::string_view scene_name, std::string_view book);

int ShareAppLevelAppear();
std::string GetShareAppLink();
std::vector<GameItem> GetShareAppReward();
int GetGameUpdateGems();
std::vector<GameItem> GetGameUpdateGemsAsReward();

}  // namespace Config
}  // namespace tidemates
