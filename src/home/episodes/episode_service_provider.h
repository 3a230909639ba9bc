// The game's episode service. Its one state is the ticket that the last entry took, and it lasts as long as the
// process.
#pragma once

#include "engine/scene/component.h"
#include "home/episodes/episode_service.h"

namespace tidemates {

class EpisodeServiceProvider : public Component, public IEpisodeService {
 public:
  // Made on first use, unless a scene holds one.
  static IEpisodeService& EpisodeService();

  // Opens the story scene on the episode, without any check or charge.
  static void PlayNoTicket(std::string book, int episode);
  // When the episode's story cannot be played, logs why and tells the player, as of a download that failed: before
  // anything is charged for it.
  static bool RefuseUnplayable(const std::string& book, int episode);
  // Takes a ticket for the episode and makes it the one to play, in one save.
  static void SpendTicketOnEpisode(const std::string& book, int episode);
  // When the story of the episode entered last cannot go on: gives back the ticket that entering it took, if it took
  // one, so that the episode costs it again, in one save.
  static void GiveBackTicket(const std::string& book, int episode);
  // The episode played to its end: its ticket is spent for good.
  static void KeepTicket();
  static bool HasBookPlayerConfig(const std::string& book_key);
  // The stored progress, or 0 for a book that was never started.
  static int GetBookLastPlayedEpisode(const std::string& book_key);

  bool IsBookFinished(const std::string& book_key) const override;
  bool AreReleasedEpisodesFinished(const std::string& book_key) const override;
  bool CanOpenEpisode(const std::string& book, int episode) const override;
  int EpisodeCost(const std::string& book_id, int episode) const override;
  bool CanAffordEpisode(const std::string& book, int episode) const override;
  void TryPurchaseTickets(Outcome on_done) override;
  int CurrentEpisode(const std::string& book_key) const override;
  std::optional<int> NextEpisode(const std::string& book_key) const override;
  void TryEnterEpisode(const std::string& book, int episode, Outcome on_tried) override;
  bool TryEnterEpisode(const std::string& book, int episode) override;
  void ExitEpisode() override;

  void DebugEmptyTickets();
  void DebugBumpEpisode();
  void DebugEnterNextEpisode();

 private:
  void OnCreated() override { KeepAcrossScenes(Object()); }
  bool EnterIfAffordable(const std::string& book, int episode);
};

}  // namespace tidemates
