// Gives the backend's database connections to requests: the writer's to one at a time, and a few readers' beside it.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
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

// The database's time is shared between the addresses that wait first, then between the users of the chosen address,
// as fair queuing shares a link. The writer and the readers each keep a virtual time, in seconds of their time, that
// rises with each turn begun to its start and with the time that each turn held, divided by the addresses that wait or
// are served. An address's request starts at its address's tag, or at the virtual time when that is later: so a
// newcomer, or an address back from away, starts where the others stand, never before them, and going away earns
// nothing. Its tag is charged as the request begins, with what the request is expected to hold (what it asks for, else
// what its address's requests have lately held), and set right when it ends; so an address's next request waits behind
// what its earlier ones take. The next turn goes to the request whose start and expected time end first, and within
// an address round its users, the one served longest ago first. So an address whose requests are quick goes before
// those whose requests are costly, the accounts of one address share its one share, and a player from an address of
// their own waits for the requests under way, not for a crowd's. A user has one request under way at a time, the
// others waiting in the order they came. A read takes any of the readers, but an address at most half of them, and
// reads expected to be long all but one, so that a reader is soon free for a quick one; a write, and every request
// while there are no readers, takes the writer.
class Turns {
 public:
  enum class Need { kWrite, kRead };
  // Of the connections: 0 is the writer, 1 to the number of readers are the readers.
  using Job = std::function<void(int lane)>;
  using Seconds = std::chrono::duration<double>;

  // A request that has waited this long for its turn is answered as late and never run: the game gives up after 15 s,
  // and the answer must reach it before.
  static constexpr std::chrono::milliseconds kDeadline{10'000};
  // Of the addresses that nothing of waits, at most this many are remembered.
  static constexpr size_t kRemembered = 10'000;
  // A read expected to hold a reader longer than this is a long one.
  static constexpr Seconds kLongRead{0.025};

  // Holds a lane from construction to destruction, on the thread that waits for it. It does not expire.
  class Turn {
   public:
    Turn(Turns& turns, const Caller& caller, Need need, Seconds expected = {});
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
  // The same, before its destruction; then nothing more is run.
  void Stop();
  Turns(const Turns&) = delete;
  Turns& operator=(const Turns&) = delete;

  // Runs `job` in the caller's turn on a thread of the lane, so that no thread waits meanwhile; or, if the turn has not
  // come by the deadline, `late` instead, at the deadline. `expected` is what the job is expected to hold its lane by
  // what it asks for; it counts as no less than what the address's requests have lately held.
  void Queue(const Caller& caller, Need need, Job job, std::function<void()> late = {}, Seconds expected = {});

  // The addresses it keeps a count of.
  size_t Remembered();
  // While paused, no read expected to be long begins, so that the database's log can be emptied; whether none is
  // under way.
  bool PauseLongReads(bool pause);

 private:
  using Clock = std::chrono::steady_clock;
  using Late = std::vector<std::function<void()>>;
  struct Address;
  struct User;

  struct Ticket {
    uint64_t number = 0;
    Need need = Need::kWrite;
    Clock::time_point queued;
    double expected = 0;  // In seconds; none for the address's own lately.
    Job job;              // None for a thread that waits.
    std::function<void()> late;
  };
  // Of one pool, the users of an address that may be served next, the one served longest ago first: the grant it had
  // last, then its first ticket.
  using UserOrder = std::set<std::tuple<uint64_t, uint64_t, User*>>;
  struct User {
    std::string name;
    Address* address = nullptr;
    std::deque<Ticket> tickets;
    bool busy = false;
    uint64_t served = 0;  // The number of the grant it had last, or the last one made when it came.
    std::tuple<uint64_t, uint64_t, User*> order{};
    int ready = -1;  // The pool whose order holds it.
  };
  // Of one pool, the addresses that may be served next, the one whose next request ends first in virtual time: its
  // start and its expected time, then its first ticket.
  using AddressOrder = std::set<std::tuple<double, uint64_t, Address*>>;
  struct Address {
    std::string key;
    std::map<std::string, User> users;  // That wait or are served.
    std::array<UserOrder, 2> ready;
    int reading = 0;  // The readers it holds.
    // Of the writer and of the readers, in seconds of their virtual time: where its next request starts, with what
    // those begun are expected to hold.
    std::array<double, 2> tags{};
    std::array<double, 2> costs{};  // What its requests have lately held each; none yet.
    std::array<int, 2> active{};    // Its tickets that wait or are served, of each pool.
    // Its place in each pool's order, and the order that holds it; none while nothing of it may be served.
    std::array<std::tuple<double, uint64_t, Address*>, 2> order{};
    std::array<AddressOrder*, 2> listed{};
    Clock::time_point seen;              // When its last request came.
    std::list<Address*>::iterator idle;  // Its place among the idle, while nothing of it waits or is served.
    bool is_idle = false;
  };
  struct Lane {
    bool busy = false;
    Job job;                       // That holds it, for the lane's thread.
    uint64_t holder = UINT64_MAX;  // The ticket of the thread that holds it.
    User* user = nullptr;          // Whose turn it is.
    double expected = 0;           // What it was charged as it began.
    bool long_read = false;
    Clock::time_point began;  // Of the job or the holder.
  };
  // The tickets in the order they came, to find those past the deadline; a ticket served meanwhile is passed over.
  struct Waiting {
    uint64_t number;
    Clock::time_point queued;
    std::string address;
    std::string user;
  };

  // With `mutex_` held. What came late is run once it is released.
  void Enter(const Caller& caller, Ticket ticket, Late& late);
  void Grant(Late& late);
  // Whether it granted the lane.
  bool GrantLane(int lane, Late& late);
  void End(int lane, Late& late);
  void Expire(Clock::time_point now, Late& late);
  // The pool that a ticket counts in: the readers' for a read while there are readers, else the writer's.
  size_t PoolOf(Need need) const;
  double Expected(const Address& address, const Ticket& ticket) const;
  // Puts the user, and then its address, in the order of the pool its first ticket waits for, or out of every order.
  void Reorder(User& user);
  void Reorder(Address& address);
  void Unlist(Address& address);
  // The user is gone once nothing of it waits or is served; the address becomes idle.
  void Settle(User& user);
  void Forget(Clock::time_point now);
  void Keep(const std::stop_token& stop);
  void Work(int lane, const std::stop_token& stop);

  std::chrono::milliseconds deadline_;
  int readers_;
  int most_readers_per_address_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  bool stopping_ = false;
  uint64_t next_ticket_ = 0;
  uint64_t grants_ = 0;
  std::array<double, 2> now_{};            // The virtual time of the writer and of the readers.
  std::array<int, 2> addresses_active_{};  // The addresses with tickets that wait or are served, in each pool.
  int long_reads_ = 0;                     // Of the readers, those that serve a read expected to be long.
  bool long_reads_paused_ = false;
  std::unordered_map<std::string, Address> addresses_;
  std::array<AddressOrder, 2> order_;  // The writer's and the readers' for quick reads.
  AddressOrder long_order_;            // The readers' for long reads.
  std::list<Address*> idle_;  // The addresses that nothing of waits or is served, the one seen longest ago first.
  std::deque<Waiting> waiting_;
  std::vector<Lane> lanes_;
  std::vector<std::jthread> workers_;  // A lane's, started with its first job, and one that finds those late.
};

}  // namespace tidemates::server
