// The episode to play. Fill NarrativeCanvas::sharedParams, then open the book's story scene.
#pragma once

#include <string>

namespace tidemates {

// Every number counts from 1.
struct NarrativeCanvasParams {
  int bookID = 0;
  std::string bookKey;
  int episodeID = 0;     // Across the whole book.
  int volumeID = 0;      // Counting 20 episodes a volume.
  int volumeIDSN2 = 0;   // In the catalogue.
  int volumeEID = 0;     // Within volumeID.
  int episodeInVol = 0;  // Within volumeIDSN2.
  bool qaMode = false;   // Loads no autosave, and the episode's end moves no progress.
  std::string variant;   // The A/B suffix of the program's name.

  // Both leave QA mode.
  void SetupFromBookEpisode(int book_id, int episode_book_id);
  void SetupFromBookEpisode(const std::string& book_key, int episode_book_id);
  void SetQA_Mode();
};

}  // namespace tidemates
