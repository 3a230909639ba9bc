#include "server/turns.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tidemates::server {
namespace {

// How often at most those that wait are looked through for those past the deadline, beside the one about to be served.
constexpr auto kExpireEvery = std::chrono::milliseconds(100);

// What orders the addresses: their tag, then their first ticket that waits; and the users of one: the grant they had
// last, then their first ticket.
using AddressOrder = std::pair<double, uint64_t>;
using UserOrder = std::pair<uint64_t, uint64_t>;
using Seconds = std::chrono::duration<double>;

// What a turn counts as having held at the least, so that many quick requests add up as well.
constexpr double kLeastHeld = 1e-3;
// An address whose tags have been passed is forgotten this long after its last request.
constexpr auto kRememberedFor = std::chrono::minutes(1);

// The writer's tags and the readers'.
size_t Pool(int lane) { return lane == 0 ? 0 : 1; }

}  // namespace

std::string AddressGroup(std::string_view address) {
  constexpr size_t kIpv6 = 16;
  if (address.size() != kIpv6) return std::string(address);
  constexpr std::array<unsigned char, 12> kMapped = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (std::equal(kMapped.begin(), kMapped.end(), address.begin(),
                 [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); })) {
    return std::string(address.substr(kMapped.size()));
  }
  return std::string(address.substr(0, 8));
}

Turns::Turn::Turn(Turns& turns, const Caller& caller, Need need) : turns_(turns) {
  Late late;
  std::unique_lock lock(turns.mutex_);
  const uint64_t ticket = turns.next_ticket_++;
  turns.Enter(caller, {.number = ticket, .need = need, .queued = Clock::now()}, late);
  turns.changed_.wait(lock, [&] {
    for (size_t lane = 0; lane < turns.lanes_.size(); ++lane) {
      if (turns.lanes_[lane].holder == ticket) lane_ = static_cast<int>(lane);
    }
    return lane_ >= 0;
  });
  lock.unlock();
  turns.changed_.notify_all();
  for (const auto& tell : late) tell();
}

Turns::Turn::~Turn() {
  Late late;
  {
    const std::scoped_lock lock(turns_.mutex_);
    turns_.End(lane_, late);
  }
  turns_.changed_.notify_all();
  for (const auto& tell : late) tell();
}

Turns::Turns(int readers, std::chrono::milliseconds deadline)
    : deadline_(deadline), most_readers_per_address_(std::max(1, readers / 2)), lanes_(readers + 1) {}

Turns::~Turns() {
  {
    const std::scoped_lock lock(mutex_);
    stopping_ = true;
    for (auto& [key, address] : addresses_) {
      for (auto& [name, user] : address.users) user.tickets.clear();
    }
  }
  for (std::jthread& worker : workers_) worker.request_stop();
  workers_.clear();
}

void Turns::Queue(const Caller& caller, Need need, Job job, std::function<void()> late) {
  Late lates;
  {
    const std::scoped_lock lock(mutex_);
    if (stopping_) return;
    if (workers_.empty()) {
      for (size_t lane = 0; lane < lanes_.size(); ++lane) {
        workers_.emplace_back([this, lane](const std::stop_token& stop) { Work(static_cast<int>(lane), stop); });
      }
    }
    Enter(caller,
          {.number = next_ticket_++,
           .need = need,
           .queued = Clock::now(),
           .job = std::move(job),
           .late = std::move(late)},
          lates);
  }
  changed_.notify_all();
  for (const auto& tell : lates) tell();
}

size_t Turns::PoolOf(Need need) const { return need == Need::kRead && lanes_.size() > 1 ? 1 : 0; }

void Turns::Enter(const Caller& caller, Ticket ticket, Late& late) {
  Address& address = addresses_[caller.address];
  address.seen = ticket.queued;
  // Its tag is set as it begins to wait, and stays while it waits: were it to rise with the others' turns, an address
  // whose requests cost more would never come before one that keeps asking for little.
  const size_t pool = PoolOf(ticket.need);
  if (address.waiting[pool]++ == 0) address.tags[pool] = std::max(address.tags[pool], begun_[pool]);
  // A user that comes, or comes back once forgotten, joins the round after those that wait: as though served last.
  const auto [user, anew] = address.users.try_emplace(caller.user);
  if (anew) user->second.served = grants_;
  user->second.tickets.push_back(std::move(ticket));
  Grant(late);
}

void Turns::Grant(Late& late) {
  if (stopping_) return;
  if (Clock::now() - expired_ >= kExpireEvery) Expire(late);
  for (size_t lane = 0; lane < lanes_.size(); ++lane) {
    if (!lanes_[lane].busy) GrantLane(static_cast<int>(lane), late);
  }
}

bool Turns::GrantLane(int lane, Late& late) {
  const bool reader = lane > 0;
  const bool takes_reads = reader || lanes_.size() == 1;
  for (;;) {
    const std::string* address_key = nullptr;
    Address* address = nullptr;
    User* user = nullptr;
    const std::string* user_key = nullptr;
    AddressOrder address_order;
    for (auto& [key, candidate] : addresses_) {
      if (reader && candidate.reading >= most_readers_per_address_) continue;
      User* chosen = nullptr;
      const std::string* chosen_key = nullptr;
      UserOrder user_order;
      uint64_t first = UINT64_MAX;
      for (auto& [name, waiting] : candidate.users) {
        if (waiting.busy || waiting.tickets.empty()) continue;
        const Ticket& front = waiting.tickets.front();
        if ((front.need == Need::kRead) ? !takes_reads : reader) continue;
        const UserOrder order{waiting.served, front.number};
        if (!chosen || order < user_order) {
          chosen = &waiting;
          chosen_key = &name;
          user_order = order;
        }
        first = std::min(first, front.number);
      }
      if (!chosen) continue;
      const size_t pool = Pool(lane);
      const AddressOrder order{candidate.tags[pool] + std::max(candidate.costs[pool], kLeastHeld), first};
      if (!address || order < address_order) {
        address_key = &key;
        address = &candidate;
        user = chosen;
        user_key = chosen_key;
        address_order = order;
      }
    }
    if (!address) return false;

    Ticket ticket = std::move(user->tickets.front());
    user->tickets.pop_front();
    --address->waiting[PoolOf(ticket.need)];
    if (ticket.job && Clock::now() - ticket.queued > deadline_) {
      // Found late before the look through those that wait: dropped, and the next one looked for.
      if (ticket.late) late.push_back(std::move(ticket.late));
      Forget(std::string(*address_key), std::string(*user_key));
      continue;
    }
    user->busy = true;
    user->served = ++grants_;
    begun_[Pool(lane)] = std::max(begun_[Pool(lane)], address->tags[Pool(lane)]);
    if (reader) ++address->reading;
    Lane& granted = lanes_[lane];
    granted.busy = true;
    granted.address = *address_key;
    granted.user = *user_key;
    granted.began = Clock::now();
    if (ticket.job) {
      granted.job = std::move(ticket.job);
    } else {
      granted.holder = ticket.number;
    }
    return true;
  }
}

void Turns::End(int lane, Late& late) {
  Lane& ended = lanes_[lane];
  Address& address = addresses_.at(ended.address);
  address.users.at(ended.user).busy = false;
  const double held = std::max(Seconds(Clock::now() - ended.began).count(), kLeastHeld);
  address.tags[Pool(lane)] += held;
  double& cost = address.costs[Pool(lane)];
  cost = cost == 0 ? held : (cost + held) / 2;
  if (lane > 0) --address.reading;
  const std::string address_key = std::move(ended.address);
  const std::string user_key = std::move(ended.user);
  ended = Lane{};
  Forget(address_key, user_key);
  Grant(late);
}

void Turns::Expire(Late& late) {
  const Clock::time_point now = Clock::now();
  expired_ = now;
  for (auto address = addresses_.begin(); address != addresses_.end();) {
    auto& users = address->second.users;
    for (auto user = users.begin(); user != users.end();) {
      auto& tickets = user->second.tickets;
      while (!tickets.empty() && tickets.front().job && now - tickets.front().queued > deadline_) {
        if (tickets.front().late) late.push_back(std::move(tickets.front().late));
        --address->second.waiting[PoolOf(tickets.front().need)];
        tickets.pop_front();
      }
      user = tickets.empty() && !user->second.busy ? users.erase(user) : std::next(user);
    }
    address = Spent(address->second, now) ? addresses_.erase(address) : std::next(address);
  }
}

bool Turns::Spent(const Address& address, Clock::time_point now) const {
  if (!address.users.empty()) return false;
  // Past the most, whatever it has had: addresses that come once each would otherwise keep tags that nothing passes.
  if (addresses_.size() > kRemembered) return true;
  return address.tags[0] <= begun_[0] && address.tags[1] <= begun_[1] && now - address.seen > kRememberedFor;
}

void Turns::Forget(const std::string& address_key, const std::string& user_key) {
  const auto address = addresses_.find(address_key);
  if (address == addresses_.end()) return;
  const auto user = address->second.users.find(user_key);
  if (user != address->second.users.end() && user->second.tickets.empty() && !user->second.busy) {
    address->second.users.erase(user);
  }
}

size_t Turns::Remembered() {
  const std::scoped_lock lock(mutex_);
  return addresses_.size();
}

void Turns::Work(int lane, const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, stop, [this, lane] { return static_cast<bool>(lanes_[lane].job); });
    if (!lanes_[lane].job) return;
    const Job job = std::exchange(lanes_[lane].job, nullptr);
    lanes_[lane].began = Clock::now();  // What it holds is its own time, not its wait for this thread.
    lock.unlock();
    job(lane);
    lock.lock();
    Late late;
    End(lane, late);
    if (!late.empty()) {
      lock.unlock();
      for (const auto& tell : late) tell();
      lock.lock();
    }
    changed_.notify_all();
  }
}

}  // namespace tidemates::server
