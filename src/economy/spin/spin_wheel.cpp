/*
 * Reads the wheel's record from Firebase, drops the profiles that cannot be used and keeps a copy
 * of the one that fits the player. `IsAvailable` fills this shared state; the other queries only
 * read the chosen profile and answer false, zero or nothing without one. The times of the next
 * spins and the count of ad spins live in the saved game, while the time of the next automatic
 * opening lives in the preferences. After a turn, `SetNextSpin` moves the matching time to
 * midnight, which `HasCome` later compares with the clock.
 */
#include "economy/spin/spin_wheel.h"

#include <numeric>

#include "core/app/app.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "economy/ads/ads_manager.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "online/backend/firebase_manager.h"
#include "online/rules/business_rules.h"

namespace tidemates::SpinWheel {
namespace {

constexpr char kNextAutoPopup[] = "QOVA2_Next_Spin_Auto_Popup";

enum class TimeSource { Device, Server };

// Holds only valid profiles.
std::optional<SpinWheelConfig> config;
std::optional<SpinWheelProfile> profile;

// Null for a usable profile.
const char* FaultOf(const std::optional<SpinWheelProfile>& entry) {
  // Must come first: the checks below, and `Applies` later, dereference the entry without asking
  // again.
  if (!entry) return "null profile";
  if (!entry->freespin && entry->spinswithads <= 0) return "profile with invalid freespins and spinswithads";
  const std::vector<int>& weights = entry->probabilities;
  if (weights.size() != kPrizes.size()) return "profile with invalid probabilities";
  // The 64-bit start value makes the whole sum 64-bit, so huge remote weights cannot overflow an
  // int and wrap round to 100.
  if (std::accumulate(weights.begin(), weights.end(), std::int64_t{0}) != 100) {
    return "profile with invalid probabilities sum";
  }
  return nullptr;
}

std::optional<SpinWheelConfig> ReadConfig() {
  SpinWheelConfig record;
  try {
    const std::string json = FirebaseManager::SpinWheelJson();
    // A blank text leaves the default record, whose empty profile list ends the reading just
    // below.
    if (!IsBlank(json)) record = FromJson<SpinWheelConfig>(ParseJson(json));
  } catch (const DataError& error) {
    Log::Error("--- Error parsing spinning wheel config (KEY_SPINNER). Error: {}", error.what());
    return std::nullopt;
  }
  if (record.profiles.empty()) {
    Log::Error("--- Error parsing spinning wheel prizes from config or it's empty");
    return std::nullopt;
  }
  if (record.disabled) {
    Log::Info("<color=yellow>--- Spinning wheel disabled by config</color>");
    return std::nullopt;
  }
  // One bad profile costs only itself; the others keep their order, which is their priority.
  std::erase_if(record.profiles, [](const std::optional<SpinWheelProfile>& entry) {
    const char* fault = FaultOf(entry);
    if (fault != nullptr) Log::Error("--- Removed {}", fault);
    return fault != nullptr;
  });
  if (record.profiles.empty()) {
    Log::Error("--- Parsing spinning wheel config OK but invalid profiles have been found");
    return std::nullopt;
  }
  return record;
}

bool Applies(const std::optional<SpinWheelProfile>& entry) {
  return entry->condition.empty() || BusinessRules::CheckCondition(entry->condition);
}

// The chosen profile stays for as long as it applies, even when an earlier one comes to apply too.
void ChooseProfile() {
  if (profile) {
    if (Applies(profile)) return;
    Log::Info(
        "<color=yellow>--- Spinning wheel profile {} doesn't meet the condition, search for a new profile</color>",
        profile->id);
    profile.reset();
  }
  // Needs `config` to be set, which `IsAvailable` checks before it calls.
  const auto first = std::ranges::find_if(config->profiles, Applies);
  if (first == config->profiles.end()) return;
  profile = *first;
  Log::Info("<color=yellow>--- Spinning wheel selected profile: {}</color>",
            profile->id.empty() ? "no id provided" : profile->id);
}

// Also true for a time that was never stored or does not read.
bool HasCome(const std::string& epoch_seconds, TimeSource source) {
  if (epoch_seconds.empty()) return true;
  const std::optional<std::int64_t> time = ParseInt64(epoch_seconds);
  if (!time) Log::Error("--- Spinning wheel time is not a number: {}", epoch_seconds);
  // An unreadable time counts as 0, the epoch, so a damaged value opens the spin instead of
  // blocking it for good.
  return NetworkTime::SecondsTo(time.value_or(0), nullptr, false, false, source == TimeSource::Server) <= 0;
}

std::string NextMidnight() { return std::to_string(NetworkTime::Tomorrow()); }

}  // namespace

void SpinWheelProfile::Describe(Schema<SpinWheelProfile>& schema) {
  schema.Field("id", &SpinWheelProfile::id);
  schema.Field("condition", &SpinWheelProfile::condition);
  schema.Field("autopopup", &SpinWheelProfile::autopopup);
  schema.Field("freespin", &SpinWheelProfile::freespin);
  schema.Field("spinswithads", &SpinWheelProfile::spinswithads);
  schema.Field("probabilities", &SpinWheelProfile::probabilities);
}

void SpinWheelConfig::Describe(Schema<SpinWheelConfig>& schema) {
  schema.Field("disabled", &SpinWheelConfig::disabled);
  schema.Field("profiles", &SpinWheelConfig::profiles);
}

bool IsAvailable(bool& autopopup) {
  autopopup = false;
  // A failed or disabled read leaves `config` empty, so the next call tries again; a good one is
  // kept until `CleanInstance`.
  if (!config) config = ReadConfig();
  if (!config) return false;
  ChooseProfile();
  if (!profile) return false;
  autopopup = profile->autopopup && HasCome(Prefs::GetString(kNextAutoPopup), TimeSource::Device);
  // The ad count is looked at, and perhaps reset, only when no free spin is left.
  return IsThereFreeSpin() || IsThereAdSpin();
}

bool IsThereFreeSpin() {
  return profile && profile->freespin && HasCome(App::Game()->FreeSpinNext(), TimeSource::Server);
}

bool IsThereAdSpin() {
  if (GetSpinsWithAds() <= 0 || !App::Ads()->IsRewardedReady()) return false;
  Game& game = *App::Game();
  // The count is tested as well as the time, so that a period that is over does not save the game
  // on each call. With 3 ad spins allowed and 3 used, the reset to 0 makes all 3 available again.
  if (HasCome(game.AdSpinNext(), TimeSource::Server) && game.AdSpinCurrent() > 0) {
    game.SetAdSpinCurrent(0);
    game.Save();
  }
  return game.AdSpinCurrent() < GetSpinsWithAds();
}

void SetNextSpin(bool free_spin) {
  // Sets the value without calling `Save` itself, unlike the reset in `IsThereAdSpin`.
  free_spin ? App::Game()->SetFreeSpinNext(NextMidnight()) : App::Game()->SetAdSpinNext(NextMidnight());
}

void SetNextAutoPopup() { Prefs::SetString(kNextAutoPopup, NextMidnight()); }

std::optional<std::vector<int>> GetProbabilities() {
  return profile ? std::optional(profile->probabilities) : std::nullopt;
}

int GetSpinsWithAds() { return profile ? profile->spinswithads : 0; }

// Adds up the weights until they reach the roll. With 50, 20, 10, 10, 5, 5, a roll of 70 stops at
// the second prize and 71 at the third. A weight of 0 leaves the sum as it was, so its prize is
// not picked.
std::string_view PrizeForRoll(std::span<const int> probabilities, int roll) {
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < std::min(probabilities.size(), kPrizes.size()); ++i) {
    sum += probabilities[i];
    if (sum >= roll) return kPrizes[i];
  }
  return kPrizes.front();
}

std::vector<GameItem> GetGameItems(std::string_view prize) {
  using enum GameItemType;
  if (prize == "1gem") return {{gems, 1}};
  if (prize == "2gems") return {{gems, 2}};
  if (prize == "5gems") return {{gems, 5}};
  if (prize == "1ticket") return {{lives, 1}};
  if (prize == "5tickets") return {{lives, 5}};
  if (prize == "5gems5tickets") return {{gems, 5}, {lives, 5}};
  // An unknown prize name grants nothing.
  return {};
}

// Both go together: a profile left behind would stay chosen for as long as its condition held,
// whatever the new record said.
void CleanInstance() {
  config.reset();
  profile.reset();
}

}  // namespace tidemates::SpinWheel
