/*
 * Checks the order in which handlers run when they change an event, or raise further signals,
 * during a raise.
 */
#include <gtest/gtest.h>

#include "engine/base/signal_bus.h"

namespace tidemates {
namespace {

struct Listener : Tracked {
  int heard = 0;
  void Hear() { ++heard; }
};

TEST(Event, HandlersMayChangeItWhileItIsRaised) {
  Event<> event;
  Listener removed;
  Listener added;
  auto destroyed = std::make_unique<Listener>();
  event.Subscribe(ProcessOwner(), [&] {
    event.Unsubscribe(&removed, &Listener::Hear);
    event.Subscribe(&added, &Listener::Hear);
    destroyed.reset();
  });
  event.Subscribe(&removed, &Listener::Hear);
  event.Subscribe(destroyed.get(), [] { ADD_FAILURE() << "its owner is gone"; });

  event.Raise();
  // A handler added during a raise first hears the next one, so two raises give 1.
  event.Raise();
  EXPECT_EQ(removed.heard, 0);
  EXPECT_EQ(added.heard, 1);
}

TEST(SignalBus, DeliversByPriorityAndQueuesNestedSignals) {
  SignalBus bus;
  std::string order;
  bus.On<char>().Subscribe(ProcessOwner(), [&](char signal) { order += signal; });
  bus.On<int>().Subscribe(ProcessOwner(), [&](int) { order += 'b'; });
  bus.On<int>().Subscribe(ProcessOwner(), [&](int) { order += 'c'; });
  const auto first = [&](int) {
    // The nested signal waits until the int handlers are done; delivered at once it would give
    // "dabc". Priority 5 puts this handler first although it subscribed last.
    bus.Raise('d');
    order += 'a';
  };
  bus.On<int>().Subscribe(ProcessOwner(), first, 5);
  bus.Raise(1);
  EXPECT_EQ(order, "abcd");
}

}  // namespace
}  // namespace tidemates
