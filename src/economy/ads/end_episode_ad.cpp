/*
 * Keeps one setting in memory, which a readable remote record replaces as a whole and the two
 * queries read.
 */
#include "economy/ads/end_episode_ad.h"

#include "engine/base/log.h"
#include "engine/base/schema.h"
#include "integrations/analytics/analytics.h"

namespace tidemates::EndEpisodeAd {
namespace {

struct Config {
  static void Describe(Schema<Config>& schema) {
    schema.Field("enabled", &Config::enabled);
    schema.Field("adNumber", &Config::adNumber);
  }

  bool enabled = true;
  int adNumber = 1;
};

Config config;

}  // namespace

void LoadRemote(std::string_view json) try {
  const auto record = FromJson<std::optional<Config>>(ParseJson(json));
  if (!record) return Log::Info("--- End episode ad config doesn't seem correct");
  config = *record;
} catch (const DataError&) {
  Analytics::Send_DeveloperAlert(Analytics::DEVELOPERALERT_TAG_REMOTE_CONFIG_MALFORMED, "KEY_END_EPISODE_AD");
}

void CleanInstance() { config = {}; }

bool IsEnabled() { return config.enabled && config.adNumber > 0; }

// The argument counts the ads already shown: with an `adNumber` of 2, 0 and 1 give true, and 2
// ends the series.
bool ShowAnotherAd(int shown_ads) { return shown_ads < config.adNumber; }

}  // namespace tidemates::EndEpisodeAd
