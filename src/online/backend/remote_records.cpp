// Fetches the remote configuration and hands each record to its owner.
#include "characters/wardrobe/closet_config.h"
#include "core/app/app.h"
#include "core/config/ab_tests.h"
#include "core/config/config.h"
#include "core/state/game.h"
#include "core/time/server_time.h"
#include "economy/ads/end_episode_ad.h"
#include "economy/ads/home_rewarded_ad.h"
#include "economy/ads/scene_change_ad.h"
#include "economy/daily/daily_prizes.h"
#include "economy/gifts/seasonal_gift.h"
#include "economy/items/initial_values.h"
#include "economy/offers/special_offer.h"
#include "economy/store/shop_config.h"
#include "economy/store/webshop_banner_config.h"
#include "engine/base/format.h"
#include "engine/platform/platform.h"
#include "engine/scene/scenes.h"
#include "integrations/analytics/analytics.h"
#include "integrations/notifications/local_notification.h"
#include "online/backend/firebase_manager.h"
#include "online/banners/banners.h"
#include "online/liveops/live_ops_campaign_service.h"
#include "services/backend/backend.h"

namespace tidemates {
namespace {

constexpr Seconds kCacheTime = 3h;
// Applies to fetches started by coming back to the game; the first fetch does not look at it.
constexpr std::int64_t kMinSecondsBetweenFetches = 10;

using Text = const std::string&;

// Decides which texts reach the loader. Always lets through even an empty text, Present needs a
// text that is not empty, so "{}" is applied, and HasContent turns "{}" away as well.
enum class When { Always, Present, HasContent };

// `shape` serves the warnings of `Examine` only; a record of another shape is still handed to
// `load`. `load` is a plain function pointer, so a lambda in the table cannot capture anything.
struct Record {
  std::string_view variable;
  When when;
  void (*load)(Text json);
  Json::value_t shape = Json::value_t::object;
};

void LoadCampaigns(Text json) {
  const Ref<LiveOpsCampaignService> service = Scenes::FindFirst<LiveOpsCampaignService>();
  // The service is looked up in the scenes and may not be there; the record is then passed over
  // until records are next applied.
  if (!service) return;
  // `LoadRemoteConfig` takes no argument, so the text has to be in the field before the call.
  service->RemoteConfigJson = json;
  service->LoadRemoteConfig();
}

// In the order of application: later records may read the earlier ones.
constexpr Record kRecords[] = {
    {"KEY_CONFIG", When::Present, [](Text json) { Config::UpdateConfigRemote(json); }},
    {"KEY_TESTAB", When::Always, [](Text) { App::Game()->OnLoaded(); }},
    {"KEY_SHOP", When::Present, [](Text json) { App::ShopConfig()->LoadFromJSON(json, true); }},
    {"KEY_SPECIALOFFER", When::Present, [](Text json) { SpecialOffer::LoadJson(json); }},
    {"KEY_SEASONALGIFT", When::HasContent, [](Text json) { SeasonalGift::LoadJson(json); }},
    {"KEY_INITIAL_VALUES", When::Present, [](Text json) { InitialValues::LoadJson(json); }},
    {"KEY_CLOSET", When::Present, [](Text json) { ClosetConfig::LoadJson(json); }},
    {"KEY_DAILY_PRIZES", When::HasContent, [](Text json) { App::DailyPrizes()->LoadRemote(json); }},
    {"KEY_HOME_REWARDED_AD", When::HasContent, [](Text json) { HomeRewardedAd::LoadRemote(json); }},
    {"KEY_SCENE_CHANGE_AD", When::HasContent, [](Text json) { SceneChangeAd::LoadRemote(json); }},
    {"KEY_BANNERS", When::HasContent, [](Text json) { Banners::LoadRemote(json); }},
    {"KEY_WEBSHOP", When::HasContent, [](Text json) { WebshopBannerConfig::LoadFromJson(json); }},
    {"KEY_AB_S5_UNLOCK_ALL_CLOSET", When::HasContent, [](Text json) { ABTests::LoadTestS5UnlockAllCloset(json); }},
    {"KEY_AB_NARRATIVE", When::HasContent, [](Text json) { ABTests::LoadTestNarrative(json); }},
    {"KEY_END_EPISODE_AD", When::HasContent, [](Text json) { EndEpisodeAd::LoadRemote(json); }},
    {"KEY_LIVE_OPS_CAMPAIGNS", When::HasContent, &LoadCampaigns, Json::value_t::array},
    {"KEY_NOTIFICATIONS", When::HasContent, [](Text json) { LocalNotification::LoadRemote(json); },
     Json::value_t::array},
};

// Read when they are needed, not as they arrive.
constexpr std::pair<std::string_view, Json::value_t> kRecordsReadLater[] = {
    {"KEY_SPINNER", Json::value_t::object},
    {"KEY_PROMPT_NEXT_SEASON_BOOL", Json::value_t::boolean},
};

// Compares the exact text: "{ }" and "[]" count as content.
bool HasContent(Text json) { return !json.empty() && json != "{}"; }

// Some owners fall back to their defaults without a word, so the damage is named here.
void Examine(std::string_view variable, Json::value_t shape, Text json) {
  // Nothing is decided here, only logged; `ApplyRecords` makes its own choice of what to apply.
  if (json.empty()) return Log::Warning("--- {} is empty, so its defaults stay", variable);
  const std::optional<Json> parsed = TryParseJson(json);
  if (!parsed) return Log::Warning("--- {} is not JSON", variable);
  // The type must match exactly: for a boolean record "true" passes, while "1" parses as a number
  // and draws the warning. An empty value of the wanted shape is built just to get its name, such
  // as "array".
  if (parsed->type() != shape) Log::Warning("--- {} is not a JSON {}", variable, Json(shape).type_name());
}

// The records that are read later are only examined here, so that damage shows in the log at the
// fetch and not first when a feature needs them.
void ApplyRecords() {
  for (const auto& [variable, shape] : kRecordsReadLater)
    Examine(variable, shape, FirebaseManager::GetRecord(variable));
  for (const Record& record : kRecords) {
    const std::string json = FirebaseManager::GetRecord(record.variable);
    // The one Always record has a loader that ignores its text, so an empty one is not worth a
    // warning.
    if (record.when != When::Always) Examine(record.variable, record.shape, json);
    // With "{}", KEY_SHOP goes on to its loader and KEY_BANNERS is skipped. A skipped owner is not
    // called at all and keeps what it has.
    if ((record.when == When::Present && json.empty()) || (record.when == When::HasContent && !HasContent(json))) {
      continue;
    }
    // An exception from one loader costs that record only; the loop goes on with the next.
    try {
      record.load(json);
    } catch (const std::exception& error) {
      Log::Error("--- {} could not be applied: {}", record.variable, error.what());
      Analytics::Send_DeveloperAlert(Analytics::DEVELOPERALERT_TAG_REMOTE_CONFIG_MALFORMED, record.variable);
    }
  }
}

}  // namespace

Routine FirebaseManager::RemoteConfigSetDefaulValues() {
  co_await CurrentConfig().SetDefaults({});
  // Set before the first fetch and whatever its outcome, so that a failed one can be tried again
  // when the player comes back.
  remote_.isRemoteConfigInitialized = true;
  co_await RemoteConfigFetchDataAsync();
}

Routine FirebaseManager::RemoteConfigFetchDataAsync() {
  // Taken before the wait, so the gap runs from the start of a fetch, and a failed or throttled
  // one counts as well.
  remote_.lastFetch = ServerTime::CurrentServerTime();
  // A zero cache time makes development builds ask the service on each fetch; other builds may be
  // served values up to three hours old.
  const Seconds cache_time = Platform::Current().IsDevelopmentBuild() ? Seconds() : kCacheTime;
  const services::FetchInfo fetch = co_await CurrentConfig().Fetch(cache_time);
  switch (fetch.status) {
    case services::FetchStatus::Throttled:
      co_return Log::Warning("--- Fetch throttled until {}", FormatValue(fetch.throttled_until));
    case services::FetchStatus::Failure:
      co_return Log::Error("--- Fetch failed for unknown reason");
    case services::FetchStatus::Success:
      // Fetched values are not visible to readers until they are activated, so the records must be
      // applied after this. The other two outcomes return without touching any owner.
      co_await CurrentConfig().Activate();
      ApplyRecords();
  }
}

void FirebaseManager::OnApplicationPause(bool paused) {
  if (paused) return;
  // Comes before the tests below, so neither the gap between fetches nor a missing remote
  // configuration holds back the cloud check.
  CheckCloudOnResume();
  if (!IsRunningRemoteConfig()) return;
  // After a fetch at second 100, a return at 109 is ignored and one at 110 fetches.
  if (ServerTime::CurrentServerTime() - remote_.lastFetch < kMinSecondsBetweenFetches) return;
  StartRoutine(RemoteConfigFetchDataAsync());
}

// `IsRunning` has to be asked first, as `instance` is dereferenced right after it.
bool FirebaseManager::IsRunningRemoteConfig() { return IsRunning() && instance->remote_.isRemoteConfigInitialized; }

services::RemoteConfig& FirebaseManager::CurrentConfig() { return services::Get<services::Backend>().RemoteConfig(); }

// An empty text stands for several cases alike: no running manager, an empty key, an empty value
// or one that is too large. An oversized value is dropped whole, since JSON cut short would not
// parse; one of exactly the limit is kept.
std::string FirebaseManager::GetConfigString(std::string_view key) {
  if (!IsRunning() || key.empty()) return {};
  std::string value = CurrentConfig().GetString(key);
  if (value.size() <= services::kMaxParameterBytes) return value;
  Log::Error("--- The remote parameter {} is too large and is ignored", key);
  return {};
}

// Callers pass the names used in the tables above; the deployment decides which parameter is
// really read.
std::string FirebaseManager::GetRecord(std::string_view variable) {
  return GetConfigString(Game::Deployment.Variable(variable));
}

// Only an empty text becomes nullopt; "{}" is returned as it is.
std::optional<std::string> FirebaseManager::ShopConfigJsonRemote() {
  std::string json = GetRecord("KEY_SHOP");
  return json.empty() ? std::nullopt : std::optional(std::move(json));
}

std::string FirebaseManager::ShopConfigJsonLocal() { return App::LoadBuiltInText("Data/ShopConfig").value_or(""); }

std::string FirebaseManager::SpinWheelJson() {
  const std::string json = GetRecord("KEY_SPINNER");
  // "{}" falls back to the built-in wheel just as an empty text does.
  return IsRunningRemoteConfig() && HasContent(json) ? json : App::LoadBuiltInText("Data/spinwheel").value_or("");
}

std::string FirebaseManager::TestAB() { return GetRecord("KEY_TESTAB"); }

bool FirebaseManager::GetPromptNextSeason() {
  // Reads the value as a boolean straight from the service, not through `GetRecord`, so the name
  // has to be mapped here too. False while no manager runs.
  return IsRunning() && CurrentConfig().GetBool(Game::Deployment.Variable("KEY_PROMPT_NEXT_SEASON_BOOL"));
}

}  // namespace tidemates
