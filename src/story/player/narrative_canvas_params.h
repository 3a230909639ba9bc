// Which episode the story player is to play.
#pragma once

#include <string>

namespace tidemates {

// Incomplete: lacks the catalogue's numbering, the A/B variant, QA mode and its set-up from a book and an episode.
struct NarrativeCanvasParams {
  std::string bookKey;
  // Both from 1, counting 20 episodes to a volume.
  int volumeID = 0;
  int volumeEID = 0;
};

}  // namespace tidemates
