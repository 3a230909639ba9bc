// Gives the backend to one request at a time, taking the callers in turn.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_map>

namespace tidemates::server {

// A caller's requests are served in the order they came. Of the callers that wait, the next turn goes to the one who
// has had the least of the backend's time lately, each second of it counting half as much ten seconds on: so a player
// whose requests are quick waits for the request under way, not for the many costly requests of others. A caller
// who has never had a turn counts as having had a second of it just now, for as long as they wait: so many new names
// (accounts, addresses) wait behind the callers who have had little lately rather than each taking a turn before them,
// and get theirs once the others' time fades below that.
class Turns {
 public:
  // Holds the backend from construction to destruction, on the thread that waits for it.
  class Turn {
   public:
    Turn(Turns& turns, const std::string& caller);
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

   private:
    Turns& turns_;
  };

  Turns() = default;
  // Runs the job under way to its end; those that wait are dropped.
  ~Turns();
  Turns(const Turns&) = delete;
  Turns& operator=(const Turns&) = delete;

  // Runs `job` in the caller's turn on the backend's own thread, so that no thread waits meanwhile.
  void Queue(const std::string& caller, std::function<void()> job);

 private:
  using Clock = std::chrono::steady_clock;

  struct Ticket {
    uint64_t number = 0;
    std::function<void()> job;  // None for a thread that waits.
  };
  struct Caller {
    // The base-2 logarithm of the seconds of the backend's time that the caller has had, each halved for every
    // half-life since, plus the half-lives since the turns began: so that it stays as it is while no time is added.
    double level = kNewcomer;
    std::deque<Ticket> tickets;
  };
  static constexpr double kNewcomer = -1e300;  // The level of a caller who has not had a turn yet.

  // With `mutex_` held.
  void Enter(const std::string& caller, Ticket ticket);
  void GrantNext();
  void End();
  // Of the turns' start, in half-lives.
  double Now() const;
  void Work(const std::stop_token& stop);

  std::mutex mutex_;
  std::condition_variable_any granted_;
  bool busy_ = false;
  bool stopping_ = false;
  uint64_t next_ticket_ = 0;
  uint64_t holder_ = UINT64_MAX;  // The ticket of the thread that holds the backend.
  std::function<void()> job_;     // The job that holds it, for the backend's thread.
  std::string serving_;           // Whose turn it is.
  Clock::time_point began_;       // Of the turn.
  Clock::time_point start_ = Clock::now();
  std::unordered_map<std::string, Caller> callers_;
  std::set<std::tuple<double, uint64_t, std::string>> waiting_;  // By level and first ticket, but for the one served
                                                                 // and the newcomers.
  std::deque<std::string> newcomers_;                            // That wait, in the order they came.
  std::jthread worker_;                                          // Started with the first job.
};

}  // namespace tidemates::server
