#include "server/turns.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tidemates::server {
namespace {

using Seconds = std::chrono::duration<double>;

constexpr Seconds kHalfLife = std::chrono::seconds(10);
// What a caller never seen before counts as having had: more than a player has in a minute of play.
constexpr double kNewcomerSeconds = 1;
// Past this many callers, those that do not wait and have had less than this lately are forgotten, and start as
// newcomers when they come again.
constexpr size_t kRemembered = 100'000;
constexpr double kForgottenSeconds = 1e-3;
// Of any caller, so that the logarithm stays finite.
constexpr double kLeastSeconds = 1e-9;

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

double Turns::Now() const { return Seconds(Clock::now() - start_) / kHalfLife; }

void Turns::Enter(const std::string& caller, Ticket ticket) {
  const auto [found, new_caller] = callers_.try_emplace(caller);
  Caller& entry = found->second;
  if (new_caller) newcomers_.push_back(caller);
  const bool idle = entry.tickets.empty() && !(busy_ && serving_ == caller);
  entry.tickets.push_back(std::move(ticket));
  if (idle && !new_caller && entry.level != kNewcomer)
    waiting_.emplace(entry.level, entry.tickets.front().number, caller);
  if (!busy_) GrantNext();
}

void Turns::GrantNext() {
  // A newcomer counts as having had a second just now, for as long as it waits.
  const double newcomer = std::log2(kNewcomerSeconds) + Now();
  std::string caller;
  if (!newcomers_.empty() && (waiting_.empty() || newcomer < std::get<0>(*waiting_.begin()))) {
    caller = std::move(newcomers_.front());
    newcomers_.pop_front();
    callers_.at(caller).level = newcomer;
  } else if (!waiting_.empty()) {
    caller = std::get<2>(waiting_.extract(waiting_.begin()).value());
  } else {
    return;
  }
  Caller& entry = callers_.at(caller);
  Ticket ticket = std::move(entry.tickets.front());
  entry.tickets.pop_front();
  busy_ = true;
  serving_ = caller;
  began_ = Clock::now();
  if (ticket.job) {
    job_ = std::move(ticket.job);
  } else {
    holder_ = ticket.number;
  }
}

void Turns::End() {
  const double now = Now();
  const double held = Seconds(Clock::now() - began_).count();
  Caller& entry = callers_.at(serving_);
  entry.level = std::log2(std::exp2(entry.level - now) + std::max(held, kLeastSeconds)) + now;
  busy_ = false;
  holder_ = UINT64_MAX;
  if (!entry.tickets.empty()) {
    waiting_.emplace(entry.level, entry.tickets.front().number, serving_);
  } else if (callers_.size() > kRemembered) {
    std::erase_if(callers_, [now](const auto& other) {
      return other.second.tickets.empty() && other.second.level != kNewcomer &&
             other.second.level - now < std::log2(kForgottenSeconds);
    });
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
