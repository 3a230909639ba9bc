// When an interstitial may come between two scenes of a story. Without a remote profile, never.
#pragma once

#include <string_view>

namespace tidemates::SceneChangeAd {

// Selects the first profile whose condition holds. An earlier selection is replaced, but never cleared.
void LoadRemote(std::string_view json);

// `episode` counts from 1 across the book, `scene_counter` the scene commands since the story scene opened.
bool ShowAd(int episode, int scene_counter);

}  // namespace tidemates::SceneChangeAd
