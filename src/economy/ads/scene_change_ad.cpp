/*
 * Selects one profile from the remote record and tests each scene change against it. The times of
 * the last ad and the last gem spent come from preferences that this code only reads, so whoever
 * shows an ad or spends gems has to write them.
 */
#include "economy/ads/scene_change_ad.h"

#include <algorithm>

#include "core/app/app.h"
#include "core/time/network_time.h"
#include "economy/ads/ads_manager.h"
#include "engine/base/preferences.h"
#include "engine/base/strings.h"
#include "integrations/analytics/analytics.h"
#include "online/rules/business_rules.h"

namespace tidemates::SceneChangeAd {
namespace {

struct SceneChangeAdProfile {
  static void Describe(Schema<SceneChangeAdProfile>& schema) {
    schema.Field("id", &SceneChangeAdProfile::id);
    schema.Field("condition", &SceneChangeAdProfile::condition);
    schema.Field("startScene", &SceneChangeAdProfile::startScene);
    schema.Field("timeSinceLastAd", &SceneChangeAdProfile::timeSinceLastAd);
    schema.Field("timeSinceGemSpent", &SceneChangeAdProfile::timeSinceGemSpent);
    schema.Field("excludeEpisode", &SceneChangeAdProfile::excludeEpisode);
  }

  std::string id;
  std::string condition;
  int startScene = 0;
  // In seconds; 0 or less switches the test off.
  int timeSinceLastAd = 0;
  int timeSinceGemSpent = 0;
  // Episode numbers as `ShowAd` receives them; their order does not matter.
  std::vector<int> excludeEpisode;
};

struct SceneChangeAdConfig {
  static void Describe(Schema<SceneChangeAdConfig>& schema) {
    schema.Field("enabled", &SceneChangeAdConfig::enabled);
    schema.Field("profiles", &SceneChangeAdConfig::profiles);
  }

  bool enabled = true;
  std::vector<SceneChangeAdProfile> profiles;
};

std::optional<SceneChangeAdProfile> profile;

bool HasPassed(int seconds, std::string_view since_preference) {
  // Returns before the preference is read, so a test that is off cannot fail on bad text.
  if (seconds <= 0) return true;
  // Without a saved time, "0" stands for a moment long past, and the test passes.
  const std::string text = Prefs::GetString(since_preference, "0");
  const std::optional<std::int64_t> since = ParseInt64(text);
  if (!since) Log::Error("The preference {} holds no time: \"{}\"", since_preference, text);
  // Unreadable text gives false and so holds the ad back. The limit itself passes: with 300
  // seconds at time 10000, a saved 9700 passes and 9701 does not.
  return since && *since <= NetworkTime::NowTS() - seconds;
}

}  // namespace

void LoadRemote(std::string_view json) try {
  const auto config = FromJson<std::optional<SceneChangeAdConfig>>(ParseJson(json));
  // Returns before `profile` is touched, so a disabled record leaves an earlier selection in
  // force.
  if (!config || !config->enabled) return Log::Info("--- Scene Change Ads don't seem correct or it's disabled");
  if (config->profiles.empty()) return Log::Info("--- Scene Change Ads don't seem correct");
  for (const SceneChangeAdProfile& candidate : config->profiles) {
    // The record's order is the priority. An empty condition holds for everyone, so profiles
    // listed behind such a one are not reached.
    if (!candidate.condition.empty() && !BusinessRules::CheckCondition(candidate.condition)) continue;
    profile = candidate;
    return Log::Info("--- Scene Change Ads seem correct, profile selected: {}", candidate.id);
  }
  if (!profile) Log::Info("--- Scene Change Ads aren't correct or no one meets the conditions");
} catch (const DataError&) {
  // Analytics knows the record by this name, which is not its deployment variable's.
  Analytics::Send_DeveloperAlert(Analytics::DEVELOPERALERT_TAG_REMOTE_CONFIG_MALFORMED, "KEY_SCENE_CHANGED_AD");
}

bool ShowAd(int episode, int scene_counter) {
  // `profile` has to be tested first, as the rest reads it. `startScene` is included: with 3,
  // counters 1 and 2 give no ad and 3 may. An ad must also be ready, so true means that one can be
  // shown now.
  return profile && std::ranges::count(profile->excludeEpisode, episode) == 0 && scene_counter >= profile->startScene &&
         HasPassed(profile->timeSinceLastAd, Constants::PREFS_LAST_AD_TIME) &&
         HasPassed(profile->timeSinceGemSpent, Constants::PREFS_LAST_GEM_SPENT) && App::Ads()->IsInterstitialReady();
}

}  // namespace tidemates::SceneChangeAd
