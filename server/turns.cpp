#include "server/turns.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tidemates::server {
namespace {

// What a turn counts as having held at the least, so that many quick requests add up as well.
constexpr double kLeastHeld = 1e-3;
// What a turn is charged at the most, beside what it was expected to hold.
constexpr double kMostOverExpected = 4;
// An address that nothing of has waited for this long is forgotten.
constexpr auto kRememberedFor = std::chrono::minutes(1);
// How often at most the keeper looks for addresses to forget while no ticket waits.
constexpr auto kKeepEvery = std::chrono::seconds(1);

// The writer's pool and the readers'.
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

Turns::Turn::Turn(Turns& turns, const Caller& caller, Need need, Seconds expected) : turns_(turns) {
  Late late;
  std::unique_lock lock(turns.mutex_);
  const uint64_t ticket = turns.next_ticket_++;
  turns.Enter(caller, {.number = ticket, .need = need, .queued = Clock::now(), .expected = expected.count()}, late);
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
    : deadline_(deadline),
      readers_(readers),
      most_readers_per_address_(std::max(1, readers / 2)),
      lanes_(readers + 1) {}

Turns::~Turns() { Stop(); }

void Turns::Stop() {
  {
    const std::scoped_lock lock(mutex_);
    stopping_ = true;
    // Out of the orders too, which the jobs under way still look through as they end.
    for (auto& [key, address] : addresses_) {
      for (auto& [name, user] : address.users) {
        user.tickets.clear();
        Reorder(user);
      }
      Reorder(address);
    }
    waiting_.clear();
  }
  for (std::jthread& worker : workers_) worker.request_stop();
  workers_.clear();
}

void Turns::Queue(const Caller& caller, Need need, Job job, std::function<void()> late, Seconds expected) {
  Late lates;
  {
    const std::scoped_lock lock(mutex_);
    if (stopping_) return;
    if (workers_.empty()) {
      for (size_t lane = 0; lane < lanes_.size(); ++lane) {
        workers_.emplace_back([this, lane](const std::stop_token& stop) { Work(static_cast<int>(lane), stop); });
      }
      workers_.emplace_back([this](const std::stop_token& stop) { Keep(stop); });
    }
    Enter(caller,
          {.number = next_ticket_++,
           .need = need,
           .queued = Clock::now(),
           .expected = expected.count(),
           .job = std::move(job),
           .late = std::move(late)},
          lates);
  }
  changed_.notify_all();
  for (const auto& tell : lates) tell();
}

size_t Turns::PoolOf(Need need) const { return need == Need::kRead && lanes_.size() > 1 ? 1 : 0; }

double Turns::Expected(const Address& address, const Ticket& ticket) const {
  return std::max({ticket.expected, address.costs[PoolOf(ticket.need)], kLeastHeld});
}

void Turns::Enter(const Caller& caller, Ticket ticket, Late& late) {
  const auto [found, anew] = addresses_.try_emplace(caller.address);
  Address& address = found->second;
  if (anew) address.key = caller.address;
  if (address.is_idle) {
    idle_.erase(address.idle);
    address.is_idle = false;
  }
  address.seen = ticket.queued;
  // Its tag is raised to the virtual time as it begins to wait, and then rises only with its own turns: were it to
  // rise with the others', an address whose requests cost more would never come before one that keeps asking for
  // little.
  const size_t pool = PoolOf(ticket.need);
  if (address.active[pool]++ == 0) {
    ++addresses_active_[pool];
    address.tags[pool] = std::max(address.tags[pool], now_[pool]);
  }
  // A user that comes, or comes back once forgotten, joins the round after those that wait: as though served last.
  const auto [user, fresh] = address.users.try_emplace(caller.user);
  if (fresh) {
    user->second.name = caller.user;
    user->second.address = &address;
    user->second.served = grants_;
  }
  if (ticket.job) waiting_.push_back({ticket.number, ticket.queued, caller.address, caller.user});
  user->second.tickets.push_back(std::move(ticket));
  if (user->second.tickets.size() == 1) {
    Reorder(user->second);
    Reorder(address);
  }
  Grant(late);
}

void Turns::Reorder(User& user) {
  Address& address = *user.address;
  if (user.ready >= 0) address.ready[user.ready].erase(user.order);
  user.ready = -1;
  if (user.busy || user.tickets.empty()) return;
  user.ready = static_cast<int>(PoolOf(user.tickets.front().need));
  user.order = {user.served, user.tickets.front().number, &user};
  address.ready[user.ready].insert(user.order);
}

void Turns::Unlist(Address& address) {
  for (size_t pool = 0; pool < 2; ++pool) {
    if (address.listed[pool]) address.listed[pool]->erase(address.order[pool]);
    address.listed[pool] = nullptr;
  }
}

void Turns::Reorder(Address& address) {
  Unlist(address);
  for (size_t pool = 0; pool < 2; ++pool) {
    if (address.ready[pool].empty()) continue;
    if (pool == 1 && address.reading >= most_readers_per_address_) continue;
    const Ticket& next = std::get<User*>(*address.ready[pool].begin())->tickets.front();
    const double expected = Expected(address, next);
    address.order[pool] = {address.tags[pool] + expected, next.number, &address};
    address.listed[pool] = pool == 1 && expected > kLongRead.count() ? &long_order_ : &order_[pool];
    address.listed[pool]->insert(address.order[pool]);
  }
}

void Turns::Grant(Late& late) {
  if (stopping_) return;
  for (size_t lane = 0; lane < lanes_.size(); ++lane) {
    if (!lanes_[lane].busy) GrantLane(static_cast<int>(lane), late);
  }
}

bool Turns::GrantLane(int lane, Late& late) {
  const size_t pool = Pool(lane);
  for (;;) {
    // The request that ends first in virtual time; a long read only while another reader is left for quick ones.
    const AddressOrder::value_type* next = nullptr;
    if (!order_[pool].empty()) next = &*order_[pool].begin();
    if (pool == 1 && !long_order_.empty() && !long_reads_paused_ && (readers_ == 1 || long_reads_ < readers_ - 1)) {
      if (!next || *long_order_.begin() < *next) next = &*long_order_.begin();
    }
    if (!next) return false;
    Address& address = *std::get<Address*>(*next);
    User& user = *std::get<User*>(*address.ready[pool].begin());
    const double expected = Expected(address, user.tickets.front());
    Ticket ticket = std::move(user.tickets.front());
    user.tickets.pop_front();
    if (ticket.job && Clock::now() - ticket.queued > deadline_) {
      // Found late before the keeper came to it: dropped, and the next one looked for.
      if (ticket.late) late.push_back(std::move(ticket.late));
      if (--address.active[pool] == 0) --addresses_active_[pool];
      Reorder(user);
      Reorder(address);
      Settle(user);
      continue;
    }
    user.busy = true;
    user.served = ++grants_;
    // Charged as it begins, so that the address's next request starts after it.
    now_[pool] = std::max(now_[pool], address.tags[pool]);
    address.tags[pool] += expected;
    Lane& granted = lanes_[lane];
    granted.busy = true;
    granted.user = &user;
    granted.expected = expected;
    granted.long_read = pool == 1 && expected > kLongRead.count();
    granted.began = Clock::now();
    if (granted.long_read) ++long_reads_;
    if (lane > 0) ++address.reading;
    Reorder(user);
    Reorder(address);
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
  User& user = *ended.user;
  Address& address = *user.address;
  const size_t pool = Pool(lane);
  // What it was charged as it began is set right, up to a few times what it was expected to hold: the rest is a wait
  // for the disk or for others that is not of its making, and it is what the address is expected to ask for next
  // that keeps a costly one in its place. The virtual time moves on by each waiting address's share.
  const double held = std::clamp(Seconds(Clock::now() - ended.began).count(), kLeastHeld,
                                 kMostOverExpected * ended.expected + kLeastHeld);
  address.tags[pool] += held - ended.expected;
  double& cost = address.costs[pool];
  cost = cost == 0 ? held : (cost + held) / 2;
  now_[pool] += held / std::max(1, addresses_active_[pool]);
  if (--address.active[pool] == 0) --addresses_active_[pool];
  if (ended.long_read) --long_reads_;
  if (lane > 0) --address.reading;
  ended = Lane{};
  user.busy = false;
  Reorder(user);
  Reorder(address);
  Settle(user);
  Grant(late);
}

void Turns::Settle(User& user) {
  if (user.busy || !user.tickets.empty()) return;
  Address& address = *user.address;
  const std::string name = user.name;
  address.users.erase(name);
  if (!address.users.empty()) return;
  address.is_idle = true;
  address.idle = idle_.insert(idle_.end(), &address);
  Forget(Clock::now());
}

void Turns::Forget(Clock::time_point now) {
  while (!idle_.empty()) {
    Address& address = *idle_.front();
    if (addresses_.size() <= kRemembered && now - address.seen < kRememberedFor) return;
    idle_.pop_front();
    Unlist(address);
    addresses_.erase(address.key);
  }
}

void Turns::Expire(Clock::time_point now, Late& late) {
  while (!waiting_.empty() && now - waiting_.front().queued > deadline_) {
    const Waiting expired = std::move(waiting_.front());
    waiting_.pop_front();
    const auto address = addresses_.find(expired.address);
    if (address == addresses_.end()) continue;
    const auto user = address->second.users.find(expired.user);
    if (user == address->second.users.end()) continue;
    auto& tickets = user->second.tickets;
    // Still waiting, it is its user's first: the user's earlier tickets came earlier, and are gone.
    if (tickets.empty() || tickets.front().number != expired.number) continue;
    if (tickets.front().late) late.push_back(std::move(tickets.front().late));
    const size_t pool = PoolOf(tickets.front().need);
    tickets.pop_front();
    if (--address->second.active[pool] == 0) --addresses_active_[pool];
    Reorder(user->second);
    Reorder(address->second);
    Settle(user->second);
  }
}

void Turns::Keep(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    const Clock::time_point now = Clock::now();
    Late late;
    Expire(now, late);
    Forget(now);
    if (!late.empty()) {
      lock.unlock();
      for (const auto& tell : late) tell();
      lock.lock();
      continue;
    }
    // At the deadline of the ticket that waits longest, which is the first that may be late.
    const Clock::time_point wake = waiting_.empty()
                                       ? now + std::min<Clock::duration>(kKeepEvery, deadline_)
                                       : waiting_.front().queued + deadline_ + std::chrono::milliseconds(1);
    changed_.wait_until(lock, stop, wake, [] { return false; });
  }
}

bool Turns::PauseLongReads(bool pause) {
  Late late;
  bool none = false;
  {
    const std::scoped_lock lock(mutex_);
    long_reads_paused_ = pause;
    if (!pause) Grant(late);
    none = long_reads_ == 0;
  }
  changed_.notify_all();
  for (const auto& tell : late) tell();
  return none;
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
