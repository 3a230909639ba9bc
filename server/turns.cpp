#include "server/turns.h"

#include <algorithm>
#include <utility>

namespace tidemates::server {
namespace {

// Past this many callers, those that neither wait nor are ahead of the count are forgotten, and start as newcomers
// when they come again.
constexpr size_t kRemembered = 100'000;

}  // namespace

Turns::Turn::Turn(Turns& turns, const std::string& caller) : turns_(turns) {
  std::unique_lock lock(turns.mutex_);
  const uint64_t ticket = turns.next_ticket_++;
  turns.Enter(caller, {.number = ticket});
  turns.granted_.wait(lock, [&] { return turns.holder_ == ticket; });
}

Turns::Turn::~Turn() {
  {
    const std::scoped_lock lock(turns_.mutex_);
    turns_.End();
  }
  turns_.granted_.notify_all();
}

Turns::~Turns() {
  {
    const std::scoped_lock lock(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  if (worker_.joinable()) {
    worker_.request_stop();
    worker_.join();
  }
}

void Turns::Queue(const std::string& caller, std::function<void()> job) {
  {
    const std::scoped_lock lock(mutex_);
    if (stopping_) return;
    if (!worker_.joinable()) worker_ = std::jthread([this](const std::stop_token& stop) { Work(stop); });
    Enter(caller, {.number = next_ticket_++, .job = std::move(job)});
  }
  granted_.notify_all();
}

void Turns::Enter(const std::string& caller, Ticket ticket) {
  const auto [found, new_caller] = callers_.try_emplace(caller);
  Caller& entry = found->second;
  const bool idle = entry.tickets.empty() && !(busy_ && serving_ == caller);
  entry.tickets.push_back(std::move(ticket));
  if (new_caller) {
    // Behind all that wait, so that a caller who makes many new names gets no more for them.
    entry.used = std::max(now_, waiting_.empty() ? now_ : std::get<0>(*waiting_.rbegin())) + 1;
    waiting_.emplace(entry.used, entry.tickets.front().number, caller);
  } else if (idle) {
    entry.used = std::max(entry.used, now_);
    waiting_.emplace(entry.used, entry.tickets.front().number, caller);
  }
  if (!busy_) GrantNext();
}

void Turns::GrantNext() {
  if (waiting_.empty()) return;
  auto next = waiting_.extract(waiting_.begin());
  const auto& [used, number, caller] = next.value();
  Caller& entry = callers_.at(caller);
  Ticket ticket = std::move(entry.tickets.front());
  entry.tickets.pop_front();
  busy_ = true;
  serving_ = caller;
  now_ = std::max(now_, used);
  began_ = Clock::now();
  if (ticket.job) {
    job_ = std::move(ticket.job);
  } else {
    holder_ = ticket.number;
  }
}

void Turns::End() {
  const auto held = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - began_);
  Caller& entry = callers_.at(serving_);
  entry.used += held.count();
  busy_ = false;
  holder_ = UINT64_MAX;
  if (!entry.tickets.empty()) {
    waiting_.emplace(entry.used, entry.tickets.front().number, serving_);
  } else if (callers_.size() > kRemembered) {
    std::erase_if(callers_,
                  [this](const auto& other) { return other.second.tickets.empty() && other.second.used <= now_; });
  }
  if (!stopping_) GrantNext();
}

void Turns::Work(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  for (;;) {
    granted_.wait(lock, stop, [this] { return static_cast<bool>(job_); });
    if (!job_) return;
    const std::function<void()> job = std::exchange(job_, nullptr);
    lock.unlock();
    job();
    lock.lock();
    End();
    granted_.notify_all();
  }
}

}  // namespace tidemates::server
