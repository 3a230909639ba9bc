// The one way into an episode and back out. Episodes count from 1 across their book.
//
// The first episode is free; a later one costs a ticket the first time it is entered.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tidemates {

class IEpisodeService {
 public:
  using Outcome = std::function<void(bool)>;

  virtual ~IEpisodeService() = default;

  virtual bool IsBookFinished(const std::string& book_key) const = 0;
  virtual bool AreReleasedEpisodesFinished(const std::string& book_key) const = 0;

  // Whether the episode's story is there, can be read and has its opening node.
  virtual bool CanOpenEpisode(const std::string& book, int episode) const = 0;
  virtual int EpisodeCost(const std::string& book_id, int episode) const = 0;
  virtual bool CanAffordEpisode(const std::string& book, int episode) const = 0;
  // Offers the store. `on_done` hears whether the player now has more tickets.
  virtual void TryPurchaseTickets(Outcome on_done) = 0;

  // The stored progress: the next episode to play.
  virtual int CurrentEpisode(const std::string& book_key) const = 0;
  // The one after it, or the last released one; nothing beyond the book's end.
  virtual std::optional<int> NextEpisode(const std::string& book_key) const = 0;

  // Neither checks that the episode is released. Both refuse, before any charge, an episode whose story cannot be
  // played, and tell the player so. The first offers the store when tickets are short; `on_tried` may be empty. The
  // second asks nothing.
  virtual void TryEnterEpisode(const std::string& book, int episode, Outcome on_tried) = 0;
  virtual bool TryEnterEpisode(const std::string& book, int episode) = 0;
  virtual void ExitEpisode() = 0;
};

}  // namespace tidemates
