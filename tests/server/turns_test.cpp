// The order in which callers get the backend.

#include "server/turns.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace tidemates::server {
namespace {

using namespace std::chrono_literals;

TEST(TurnsTest, ACallerWithManyRequestsWaitingLetsEveryOtherCallerInBetween) {
  Turns turns;
  std::mutex mutex;
  std::vector<std::string> served;
  std::vector<std::jthread> requests;
  {
    const Turns::Turn held(turns, "hostile");
    // Each request is asked for in turn, while the first one still holds the backend.
    for (const char* caller : {"hostile", "hostile", "hostile", "player", "other", "player"}) {
      requests.emplace_back([&, caller] {
        const Turns::Turn turn(turns, caller);
        const std::scoped_lock lock(mutex);
        served.emplace_back(caller);
      });
      std::this_thread::sleep_for(20ms);
    }
  }
  requests.clear();
  EXPECT_EQ(served, (std::vector<std::string>{"player", "other", "hostile", "player", "hostile", "hostile"}));
}

}  // namespace
}  // namespace tidemates::server
