// The interstitial between two scenes of a story.
#pragma once

#include <string_view>

// Incomplete: does not read the remote record.
namespace tidemates::SceneChangeAd {

inline void LoadRemote(std::string_view /*json*/) {}
inline bool ShowAd(int /*episode*/, int /*scene_counter*/) { return false; }

}  // namespace tidemates::SceneChangeAd
