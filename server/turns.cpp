#include "server/turns.h"

namespace tidemates::server {

Turns::Turn::Turn(Turns& turns, const std::string& caller) : turns_(turns) {
  std::unique_lock lock(turns.mutex_);
  const uint64_t ticket = turns.next_ticket_++;
  std::deque<uint64_t>& tickets = turns.waiting_[caller];
  if (tickets.empty() && !(turns.busy_ && turns.serving_ == caller)) turns.callers_.push_back(caller);
  tickets.push_back(ticket);
  if (!turns.busy_) turns.GrantNext();
  turns.granted_.wait(lock, [&] { return turns.holder_ == ticket; });
}

Turns::Turn::~Turn() {
  {
    const std::scoped_lock lock(turns_.mutex_);
    turns_.busy_ = false;
    turns_.holder_ = UINT64_MAX;
    if (turns_.waiting_.contains(turns_.serving_)) turns_.callers_.push_back(turns_.serving_);
    turns_.GrantNext();
  }
  turns_.granted_.notify_all();
}

void Turns::GrantNext() {
  if (callers_.empty()) return;
  serving_ = std::move(callers_.front());
  callers_.pop_front();
  const auto tickets = waiting_.find(serving_);
  holder_ = tickets->second.front();
  busy_ = true;
  tickets->second.pop_front();
  if (tickets->second.empty()) waiting_.erase(tickets);
}

}  // namespace tidemates::server
