#include "engine/base/signal_bus.h"

namespace tidemates {

void SignalBus::Deliver(Action delivery) {
  queue_.push_back(std::move(delivery));
  if (delivering_) return;
  delivering_ = true;
  while (!queue_.empty()) {
    const Action next = std::move(queue_.front());
    queue_.pop_front();
    next();
  }
  delivering_ = false;
}

}  // namespace tidemates
