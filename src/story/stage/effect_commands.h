// The commands for light, the divider, the day's banners, emoji bursts, sound, pauses and notices.
#pragma once

namespace tidemates {

class NarrativeCanvas;

// A burst of stars around the player.
void PlayPlayerExplojis(NarrativeCanvas& canvas);

}  // namespace tidemates
