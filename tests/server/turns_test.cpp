// The order in which callers get the backend.

#include "server/turns.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace tidemates::server {
namespace {

using namespace std::chrono_literals;

// Records whose jobs ran, in order; each job takes as long as its caller's name says.
class Served {
 public:
  std::function<void()> Job(const std::string& caller, std::chrono::milliseconds takes) {
    return [this, caller, takes] {
      std::this_thread::sleep_for(takes);
      const std::scoped_lock lock(mutex_);
      order_.push_back(caller);
    };
  }
  // Once `count` jobs have run, or five seconds have passed.
  std::vector<std::string> Order(size_t count) {
    for (int wait = 0; wait < 500; ++wait) {
      {
        const std::scoped_lock lock(mutex_);
        if (order_.size() >= count) return order_;
      }
      std::this_thread::sleep_for(10ms);
    }
    const std::scoped_lock lock(mutex_);
    return order_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> order_;
};

TEST(TurnsTest, AQuickCallerWaitsForTheRequestUnderWayNotForTheCostlyOnesOfAnother) {
  Turns turns;
  Served served;
  // Both are known: each has had a turn before.
  turns.Queue("player", served.Job("player", 0ms));
  turns.Queue("hostile", served.Job("hostile", 0ms));
  served.Order(2);
  {
    const Turns::Turn held(turns, "operator");
    for (int request = 0; request < 5; ++request) turns.Queue("hostile", served.Job("hostile", 40ms));
  }
  std::this_thread::sleep_for(60ms);  // The second of the costly requests is under way.
  turns.Queue("player", served.Job("player", 0ms));
  const std::vector<std::string> order = served.Order(8);
  ASSERT_EQ(order.size(), 8);
  const auto player = std::ranges::find(order.begin() + 2, order.end(), "player");
  EXPECT_LE(player - order.begin(), 5) << "the player waited for more than two of the costly requests";
}

TEST(TurnsTest, CallersThatWaitTakeTurnsAndNewNamesWaitBehindThemAll) {
  Turns turns;
  Served served;
  for (const char* caller : {"a", "b"}) turns.Queue(caller, served.Job(caller, 0ms));
  served.Order(2);
  std::this_thread::sleep_for(300ms);  // What a newcomer is counted as having had fades: a and b are known now.
  {
    const Turns::Turn held(turns, "operator");
    for (const char* caller : {"a", "a", "new1", "new2", "a", "b"}) turns.Queue(caller, served.Job(caller, 1ms));
  }
  // a's costly request puts it behind b, who came after it; new names wait behind those that are known.
  const std::vector<std::string> order = served.Order(8);
  ASSERT_EQ(order.size(), 8);
  EXPECT_EQ(std::ranges::count(order.begin() + 2, order.begin() + 4, "b"), 1);
  EXPECT_EQ(std::vector(order.begin() + 4, order.end()), (std::vector<std::string>{"a", "a", "new1", "new2"}));
}

TEST(TurnsTest, AThreadThatWaitsForItsTurnHoldsTheBackendAlone) {
  Turns turns;
  std::atomic<int> holders = 0;
  std::atomic<int> most = 0;
  std::vector<std::jthread> threads;
  for (int caller = 0; caller < 8; ++caller) {
    threads.emplace_back([&, caller] {
      for (int request = 0; request < 20; ++request) {
        const Turns::Turn turn(turns, std::to_string(caller));
        most = std::max(most.load(), ++holders);
        std::this_thread::sleep_for(100us);
        --holders;
      }
    });
  }
  threads.clear();
  EXPECT_EQ(most, 1);
}

}  // namespace
}  // namespace tidemates::server
