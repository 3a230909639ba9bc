// The rewarded ad of the home screen.
#pragma once

#include <string_view>

// Incomplete: does not read the remote record.
namespace tidemates::HomeRewardedAd {

inline void LoadRemote(std::string_view /*json*/) {}

}  // namespace tidemates::HomeRewardedAd
