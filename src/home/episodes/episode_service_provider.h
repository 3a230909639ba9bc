// Entering and leaving episodes.
#pragma once

#include <string>

namespace tidemates {

class IEpisodeService {
 public:
  int CurrentEpisode(const std::string& book);
  bool AreReleasedEpisodesFinished(const std::string& book);
  bool TryEnterEpisode(const std::string& book, int episode);
  void ExitEpisode();
};

namespace EpisodeServiceProvider {
IEpisodeService& EpisodeService();
}

}  // namespace tidemates
