// How many interstitials follow an episode: one, unless the remote record says otherwise.
#pragma once

#include <string_view>

namespace tidemates::EndEpisodeAd {

// A malformed record leaves the last one in force.
void LoadRemote(std::string_view json);
void CleanInstance();

bool IsEnabled();
bool ShowAnotherAd(int shown_ads);

}  // namespace tidemates::EndEpisodeAd
