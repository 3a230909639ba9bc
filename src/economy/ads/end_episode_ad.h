// How many adverts follow an episode.
#pragma once

#include <string_view>

namespace tidemates {

// Incomplete: does not read the remote record.
namespace EndEpisodeAd {

inline void LoadRemote(std::string_view /*json*/) {}
inline bool IsEnabled() { return true; }
inline bool ShowAnotherAd(int shown_ads) { return shown_ads < 1; }

}  // namespace EndEpisodeAd

}  // namespace tidemates
