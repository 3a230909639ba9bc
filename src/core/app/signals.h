// The records raised on `App::signals`.
#pragma once

#include <memory>
#include <string>

namespace tidemates {

namespace LiveOps::Models {
struct LiveOpsCampaign;
}

// A tab of the competition screen.
enum class RaffleTab { None = 0, Promo = 1, SignUp = 2, Progress = 3 };

// Play has begun; once a launch.
struct BeginGameSignal {
  std::string userId;
  int gamesPlayed = 0;
};

struct EpisodeBeginSignal {
  std::string book;
  int episode = 0;  // from 1 across the book
};

struct EpisodeCompleteSignal {
  int playingEpisode = 0;  // the next one to play
};

struct SpentGemsSignal {
  int gemsSpent = 0;
};

// Asks whoever owns the popup to open it.
struct RequestPopupSignal {
  bool byUser = false;
  std::string popupId;
};

struct HomeTabChanged {
  std::string tabId;
};

struct ClaimedRaffleProgress {};

struct RequestRaffleTabSignal {
  RaffleTab tab = RaffleTab::None;
};

struct LiveOpsCampaignStarted {
  std::shared_ptr<const LiveOps::Models::LiveOpsCampaign> campaign;
};

struct LiveOpsCampaignStopped {
  std::shared_ptr<const LiveOps::Models::LiveOpsCampaign> campaign;
};

}  // namespace tidemates
