// Gives the backend's database connections to requests: the writer's to one at a time, and a few readers' beside it.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tidemates::server {

// Whose turn a request takes: the address it came from, as `AddressGroup` gives it, and within it the user of its
// token; no user for a caller without a valid one.
struct Caller {
  std::string address;
  std::string user;
};

// The share that an address of the socket's bytes counts in: an IPv4 address alone (also when written as IPv6), an
// IPv6 address with the others of its /64, which one subscriber is commonly given whole.
std::string AddressGroup(std::string_view address);

// The database's time is shared between the addresses that wait first, then between the users of the chosen address.
// Each address has a tag for the writer and one for the readers: the time its requests have held them, counted on,
// as it begins to wait, from no earlier than the tag of the request that began last. The next turn goes to the address
// whose tag, with what its requests have lately held each, is lowest, and within it round the users, the one served
// longest ago first. So an address whose requests are quick, or that comes anew, goes before those that have had their
// share or ask for much at a time, and going away earns nothing; the accounts of one address share its one share; and a
// player from an address of their own waits for the requests under way, not for a crowd's. A user has one request under
// way at a time, the others waiting in the order they came. A read takes any of the readers, but an address at most
// half of them, so that a reader is soon free for another; a write, and every request while there are no readers, takes
// the writer.
class Turns {
 public:
  enum class Need { kWrite, kRead };
  // Of the connections: 0 is the writer, 1 to the number of readers are the readers.
  using Job = std::function<void(int lane)>;

  // A request that has waited this long for its turn is answered as late and never run: the game gives up after 15 s,
  // and the answer must reach it before.
  static constexpr std::chrono::milliseconds kDeadline{10'000};
  // Of the addresses that nothing of waits, at most this many are remembered, a moment after they are passed.
  static constexpr size_t kRemembered = 10'000;

  // Holds a lane from construction to destruction, on the thread that waits for it. It does not expire.
  class Turn {
   public:
    Turn(Turns& turns, const Caller& caller, Need need);
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

    int Lane() const { return lane_; }

   private:
    Turns& turns_;
    int lane_ = -1;
  };

  explicit Turns(int readers = 0, std::chrono::milliseconds deadline = kDeadline);
  // Runs the jobs under way to their end; those that wait are dropped.
  ~Turns();
  Turns(const Turns&) = delete;
  Turns& operator=(const Turns&) = delete;

  // Runs `job` in the caller's turn on a thread of the lane, so that no thread waits meanwhile; or, if the turn has not
  // come by the deadline, `late` instead, on whichever thread finds it late.
  void Queue(const Caller& caller, Need need, Job job, std::function<void()> late = {});

  // The addresses it keeps a count of.
  size_t Remembered();

 private:
  using Clock = std::chrono::steady_clock;
  using Late = std::vector<std::function<void()>>;

  struct Ticket {
    uint64_t number = 0;
    Need need = Need::kWrite;
    Clock::time_point queued;
    Job job;  // None for a thread that waits.
    std::function<void()> late;
  };
  struct User {
    std::deque<Ticket> tickets;
    bool busy = false;
    uint64_t served = 0;  // The number of the grant it had last, or the last one made when it came.
  };
  struct Address {
    std::map<std::string, User> users;  // That wait or are served.
    int reading = 0;                    // The readers it holds.
    // Of the writer and of the readers, in seconds of their time: where its next request begins, raised to the tag of
    // the last request begun when it begins to wait.
    std::array<double, 2> tags{};
    std::array<double, 2> costs{};  // What its requests have lately held each; none yet.
    std::array<int, 2> waiting{};   // Its tickets that wait for the writer and for the readers.
    Clock::time_point seen;         // When its last request came.
  };
  struct Lane {
    bool busy = false;
    Job job;                       // That holds it, for the lane's thread.
    uint64_t holder = UINT64_MAX;  // The ticket of the thread that holds it.
    std::string address;           // Whose turn it is.
    std::string user;
    Clock::time_point began;  // Of the job or the holder.
  };

  // With `mutex_` held. What came late is run once it is released.
  void Enter(const Caller& caller, Ticket ticket, Late& late);
  void Grant(Late& late);
  // Whether it granted the lane.
  bool GrantLane(int lane, Late& late);
  void End(int lane, Late& late);
  void Expire(Late& late);
  // The tags that a ticket counts in: the readers' for a read while there are readers, else the writer's.
  size_t PoolOf(Need need) const;
  void Forget(const std::string& address, const std::string& user);
  // Whether the address may be forgotten: nothing of it waits, and its tags and costs tell little more than a
  // newcomer's would.
  bool Spent(const Address& address, Clock::time_point now) const;
  void Work(int lane, const std::stop_token& stop);

  std::chrono::milliseconds deadline_;
  int most_readers_per_address_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  bool stopping_ = false;
  uint64_t next_ticket_ = 0;
  uint64_t grants_ = 0;
  std::array<double, 2> begun_{};             // The tag of the request begun last, on the writer and on the readers.
  Clock::time_point expired_ = Clock::now();  // When the waiting were last looked through for those late.
  std::unordered_map<std::string, Address> addresses_;
  std::vector<Lane> lanes_;
  std::vector<std::jthread> workers_;  // A lane's, started with its first job.
};

}  // namespace tidemates::server
