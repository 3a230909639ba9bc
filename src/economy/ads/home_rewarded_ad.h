// The rules of the home's rewarded ads: a row of ads that pay gems, a cool-down after it, and a daily cap.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/ref.h"

namespace tidemates::HomeRewardedAd {

// Selects the first profile whose condition holds and that pays. An earlier selection is replaced, but never cleared.
void LoadRemote(std::string_view json);
void CleanInstance();

// Whether an ad is ready and allowed today. The cool-down is a test of its own, as it does not hold within a row.
bool AdEnabled();
bool ItemInShop();

// `ad_number` is the place in the row, from 1.
int GetGems(int ad_number);
bool MoreAds(int ad_number);
int AdsInTheRow();

// The ads watched today.
int AdsCounter();
void SetAdsCounter(int count);

// In seconds of server time.
std::int64_t GetCooldown();
void StartCooldown();
// 0 once an ad may be claimed.
std::int64_t CooldownLeft();

// Reveals the ad's gems, grants them and counts the ad. `on_rewards_close` runs at the very end, if `owner` is still
// there.
void ClaimReward(int ad_number, Ref<const Tracked> owner = nullptr, Action on_rewards_close = {});

}  // namespace tidemates::HomeRewardedAd
