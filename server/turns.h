// Gives the backend to one request at a time, taking the callers in turn.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tidemates::server {

// A caller's requests are served in the order they came, and between two of them every other caller that waits has
// one served: so a caller who sends many costly requests at once holds up another caller for one of them, not all.
class Turns {
 public:
  // Holds the backend from construction to destruction.
  class Turn {
   public:
    Turn(Turns& turns, const std::string& caller);
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

   private:
    Turns& turns_;
  };

 private:
  // With `mutex_` held and the backend free.
  void GrantNext();

  std::mutex mutex_;
  std::condition_variable granted_;
  bool busy_ = false;
  uint64_t next_ticket_ = 0;
  uint64_t holder_ = UINT64_MAX;     // The ticket that holds the backend.
  std::string serving_;              // Its caller, who queues for another turn only once this one ends.
  std::deque<std::string> callers_;  // Those that wait, in turn, but for the one served.
  std::unordered_map<std::string, std::deque<uint64_t>> waiting_;  // The tickets of each, in order.
};

}  // namespace tidemates::server
