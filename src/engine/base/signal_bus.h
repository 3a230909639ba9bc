// Delivers typed signals between parts of the game that do not know one another.
#pragma once

#include <deque>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/base/event.h"

namespace tidemates {

// Listeners hear a signal by falling priority. One raised during a delivery is queued and delivered after it.
class SignalBus {
 public:
  // The listeners of one signal type: `bus.On<BeginGameSignal>().Subscribe(this, &Raffle::OnBeginGame, priority)`.
  template <class Signal>
  Event<const Signal&>& On() {
    auto& channel = channels_[typeid(Signal)];
    if (!channel) channel = std::make_shared<Event<const Signal&>>();
    return *static_cast<Event<const Signal&>*>(channel.get());
  }

  template <class Signal>
  void Raise(Signal signal) {
    Deliver([this, signal = std::move(signal)] { On<Signal>().Raise(signal); });
  }

 private:
  void Deliver(Action delivery);

  std::unordered_map<std::type_index, std::shared_ptr<void>> channels_;
  std::deque<Action> queue_;
  bool delivering_ = false;
};

}  // namespace tidemates
