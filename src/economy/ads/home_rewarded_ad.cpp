/*
 * Applies the rules from two stores: the selected profile lives in memory, while the day, the
 * count and the end of the cool-down live in the `Game` preferences. `LoadRemote` picks the
 * profile, and the queries fall back to harmless defaults as long as there is none. A watched ad
 * passes through `StartCooldown` and `ClaimReward`, which ends in the one explicit save. Whoever
 * reads the count goes through `AdsCounter`, because that is where a new day resets it.
 */
#include "economy/ads/home_rewarded_ad.h"

#include <chrono>

#include "core/app/app.h"
#include "core/config/config.h"
#include "core/state/game.h"
#include "core/time/network_time.h"
#include "core/time/server_time.h"
#include "economy/ads/ads_manager.h"
#include "economy/rewards/reward_claim.h"
#include "engine/base/strings.h"
#include "integrations/analytics/analytics.h"
#include "online/rules/business_rules.h"

namespace tidemates::HomeRewardedAd {
namespace {

using Config::Bounds;

constexpr std::int64_t kDefaultCooldown = 1800;
// Of a profile's cooldown, in seconds, held before any sum with a time: none at all, up to a week.
constexpr Bounds kCooldownBounds{.low = 0, .high = 7 * 24 * 3600, .fallback = kDefaultCooldown};
// Neither a day of the year, which starts at 1, nor a count of ads can be -1, so it marks a value
// still to be read from the preferences.
constexpr int kNotLoaded = -1;

struct HomeRewardedAdProfile {
  static void Describe(Schema<HomeRewardedAdProfile>& schema) {
    schema.Field("id", &HomeRewardedAdProfile::id);
    schema.Field("condition", &HomeRewardedAdProfile::condition);
    schema.Field("cooldown", &HomeRewardedAdProfile::cooldown);
    schema.Field("gems", &HomeRewardedAdProfile::gems);
    schema.Field("maxPerDay", &HomeRewardedAdProfile::maxPerDay);
  }

  std::string id;
  std::string condition;
  std::int64_t cooldown = 0;
  std::vector<int> gems;
  int maxPerDay = 0;  // 0 or less is no cap
};

struct HomeRewardedAdConfig {
  static void Describe(Schema<HomeRewardedAdConfig>& schema) {
    schema.Field("enabled", &HomeRewardedAdConfig::enabled);
    schema.Field("profiles", &HomeRewardedAdConfig::profiles);
    schema.Field("itemInShop", &HomeRewardedAdConfig::itemInShop);
  }

  bool enabled = true;
  std::vector<HomeRewardedAdProfile> profiles;
  bool itemInShop = false;
};

std::optional<HomeRewardedAdProfile> profile;
int day_of_year = kNotLoaded;
int ads_counter = kNotLoaded;
bool item_in_shop = false;

int LocalDayOfYear() {
  using namespace std::chrono;
  const sys_days today = floor<days>(NetworkTime::ToLocalTime(NetworkTime::NowDateTime()));
  // The difference is 0 on 1 January, hence the 1 added: 1 February is 31 days on and gives 32.
  return static_cast<int>((today - sys_days(year_month_day(today).year() / January / 1)).count()) + 1;
}

// Loads the count that an earlier launch saved, and starts a new count on a new local day.
void RollDayOver() {
  Game& game = *App::Game();
  if (day_of_year == kNotLoaded) day_of_year = game.Pref_AdDayOfYear();
  if (ads_counter == kNotLoaded) ads_counter = game.Pref_AdCounter();
  const int today = LocalDayOfYear();
  if (today == day_of_year) return;
  day_of_year = today;
  // Set before the count, because `SetAdsCounter` saves the game and so takes the new day along
  // with the 0.
  game.SetPref_AdDayOfYear(today);
  SetAdsCounter(0);
}

}  // namespace

void LoadRemote(std::string_view json) try {
  auto config = FromJson<std::optional<HomeRewardedAdConfig>>(ParseJson(json));
  if (!config || !config->enabled) return Log::Info("--- Home rewarded ad doesn't seem correct or it's disabled");
  if (config->profiles.empty()) return Log::Info("--- Home rewarded ad doesn't seem correct");
  // Taken before a profile is looked for, so it changes even when no condition holds.
  item_in_shop = config->itemInShop;
  for (HomeRewardedAdProfile& candidate : config->profiles) {
    if (!candidate.condition.empty() && !BusinessRules::CheckCondition(candidate.condition)) continue;
    // An amount that `IsGrantable` refuses leaves the row, and those behind it move up: if the
    // middle one of 5, 0, 10 is refused, place 2 pays 10 and the row is 2 long.
    std::erase_if(candidate.gems, [&candidate](int gems) {
      return !IsGrantable(GameItem(GameItemType::gems, gems), fmt::format("The home rewarded ad {}", candidate.id));
    });
    // A profile with no amount left passes the choice on to the next candidate.
    if (candidate.gems.empty()) continue;
    candidate.cooldown = Config::InBounds(candidate.cooldown, kCooldownBounds,
                                          fmt::format("The home rewarded ad {}'s cooldown in seconds", candidate.id));
    profile = candidate;
    return Log::Info("--- Home rewarded ad seems correct, profile selected: {}, cooldown: {} gems defined: {}",
                     candidate.id, candidate.cooldown, candidate.gems.size());
  }
  if (!profile) Log::Info("--- Home rewarded ads aren't correct or no one meets the conditions");
} catch (const DataError&) {
  Analytics::Send_DeveloperAlert(Analytics::DEVELOPERALERT_TAG_REMOTE_CONFIG_MALFORMED, "KEY_HOME_REWARDED_AD");
}

// The next call of `AdsCounter` reads the day and the count from the preferences again, as after a
// launch.
void CleanInstance() {
  profile.reset();
  day_of_year = kNotLoaded;
  ads_counter = kNotLoaded;
}

bool AdEnabled() {
  if (!App::Ads()->IsRewardedReady() || !profile || !ServerTime::IsValidLocalTime()) return false;
  // With a cap of 3, counts 0 to 2 pass and 3 does not. `profile` may be read here only because
  // the line above returns without one.
  return profile->maxPerDay < 1 || AdsCounter() < profile->maxPerDay;
}

bool ItemInShop() { return item_in_shop; }

// Places outside the row pay 1 gem. Without a profile the row is 0 long, so the range test fails
// before `profile` is read. With gems 5 and 10, places 1, 2 and 3 pay 5, 10 and 1.
int GetGems(int ad_number) { return ad_number >= 1 && ad_number <= AdsInTheRow() ? profile->gems[ad_number - 1] : 1; }

// Asks about the ads behind this place: in a row of 3, places 1 and 2 give true, and 3 gives
// false.
bool MoreAds(int ad_number) { return profile && ad_number < AdsInTheRow(); }

int AdsInTheRow() { return profile ? static_cast<int>(profile->gems.size()) : 0; }

// Counted with or without a cap, as the saved count is the ads watched that day.
int AdsCounter() {
  RollDayOver();
  return ads_counter;
}

void SetAdsCounter(int count) {
  ads_counter = count;
  App::Game()->SetPref_AdCounter(count);
  App::Game()->Save();
}

std::int64_t GetCooldown() { return profile ? profile->cooldown : kDefaultCooldown; }

void StartCooldown() {
  // The end is stored, not the start, so a profile selected later does not change a cool-down
  // already running. At server time 5000 with 1800 seconds, "6800" is stored.
  App::Game()->SetPref_RewardedAdNext(std::to_string(GetCooldown() + ServerTime::CurrentServerTime()));
}

std::int64_t CooldownLeft() {
  const std::string text = App::Game()->Pref_RewardedAdNext();
  const std::optional<std::int64_t> next = ParseInt64(text);
  // Text that holds no number counts as no cool-down, and is logged unless it is empty.
  if (!next && !text.empty()) Log::Error("The next rewarded ad has no time: \"{}\"", text);
  const std::int64_t now = ServerTime::CurrentServerTime();
  return next && *next > now ? *next - now : 0;
}

void ClaimReward(int ad_number, Ref<const Tracked> owner, Action on_rewards_close) {
  // The amount is fixed here and captured by value, so a profile that arrives while the reward is
  // on show does not change what is granted.
  const GameItem gems(GameItemType::gems, GetGems(ad_number));
  // Subscribed before the reward is shown, so that its close cannot come first.
  if (on_rewards_close) RewardClaim::OnClose.Subscribe(std::move(owner), std::move(on_rewards_close));
  // The ad is counted with its reward, in one save: a stop between the two would give an ad beyond the day's cap.
  RewardClaim::Show({gems}, [gems] {
    App::Game()->ItemAdd(gems, Analytics::SOURCE_HOME_REWARDED_AD);
    // `AdsCounter` rolls the day over before the 1 is added, so a reward granted just after
    // midnight is the first of the new day. This call must stay behind `ItemAdd`, as its save is
    // the one that includes the gems.
    SetAdsCounter(AdsCounter() + 1);
  });
}

}  // namespace tidemates::HomeRewardedAd
