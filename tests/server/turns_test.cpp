// The order in which callers get the backend's connections.

#include "server/turns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <latch>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace tidemates::server {
namespace {

using namespace std::chrono_literals;
using Need = Turns::Need;

// Records whose jobs ran, in order.
class Served {
 public:
  Turns::Job Job(const std::string& name, std::function<void()> also = {}) {
    return [this, name, also](int) {
      if (also) also();
      {
        const std::scoped_lock lock(mutex_);
        order_.push_back(name);
      }
      ran_.notify_all();
    };
  }
  // Once `count` jobs have run, or ten seconds have passed.
  std::vector<std::string> Order(size_t count) {
    std::unique_lock lock(mutex_);
    ran_.wait_for(lock, 10s, [&] { return order_.size() >= count; });
    return order_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ran_;
  std::vector<std::string> order_;
};

TEST(TurnsTest, AddressesShareTheTimeAndTheUsersOfEachTakeTurns) {
  Turns turns;
  Served served;
  {
    // Held while they all come, so that they wait together.
    const Turns::Turn held(turns, {"operator", ""}, Need::kWrite);
    for (int round = 0; round < 3; ++round) {
      for (const char* user : {"a1", "a2"}) turns.Queue({"A", user}, Need::kWrite, served.Job(user));
    }
    for (int round = 0; round < 2; ++round) turns.Queue({"B", "b1"}, Need::kRead, served.Job("b1"));
  }
  // Each turn as quick as the others: B has its share beside A's, and A's users take turns.
  const std::vector<std::string> order = served.Order(8);
  ASSERT_EQ(order.size(), 8);
  // a1, b1, a2, b1, a1, a2, a1, a2; a job that the machine stalls for long counts as longer.
  EXPECT_EQ(order[1], "b1");
  EXPECT_LE(std::ranges::find(order.begin() + 2, order.end(), "b1") - order.begin(), 5);
  std::vector<std::string> of_a = order;
  std::erase(of_a, "b1");
  EXPECT_EQ(of_a, (std::vector<std::string>{"a1", "a2", "a1", "a2", "a1", "a2"}));
}

TEST(TurnsTest, APlayerFromAnAddressOfTheirOwnWaitsOnlyForTheRequestUnderWayHoweverManyAccountsWait) {
  Turns turns;
  Served served;
  {
    const Turns::Turn held(turns, {"operator", ""}, Need::kWrite);
    // The crowd's first request brings in the player, and a newcomer's sign-up, which has no user yet.
    turns.Queue({"crowd", "c0"}, Need::kWrite, served.Job("c0", [&] {
      turns.Queue({"player", "p"}, Need::kWrite, served.Job("player"));
      turns.Queue({"newcomer", ""}, Need::kWrite, served.Job("newcomer"));
    }));
    for (int user = 1; user < 40; ++user) {
      for (int request = 0; request < 3; ++request) {
        const std::string name = "c" + std::to_string(user);
        turns.Queue({"crowd", name}, Need::kWrite, served.Job(name));
      }
    }
  }
  // Behind the crowd's first, and at most the crowd's share of the operator's turn, which counts as 5 ms at most
  // beside the crowd's 1 ms each.
  const std::vector<std::string> order = served.Order(3 * 39 + 3);
  ASSERT_EQ(order.size(), 3 * 39 + 3);
  ASSERT_LE(std::ranges::find(order, "player") - order.begin(), 3);
  EXPECT_EQ(*(std::ranges::find(order, "player") + 1), "newcomer");
}

TEST(TurnsTest, UsersThatComeAnewWaitBehindTheUsersOfTheAddressThatWaitAlready) {
  Turns turns;
  Served served;
  {
    const Turns::Turn held(turns, {"operator", ""}, Need::kWrite);
    // The first of x's two requests brings users that come one request at a time, as a client on one connection does.
    turns.Queue({"A", "x"}, Need::kWrite, served.Job("x", [&] {
      for (int user = 0; user < 20; ++user) {
        turns.Queue({"A", "z" + std::to_string(user)}, Need::kWrite, served.Job("z"));
      }
    }));
    turns.Queue({"A", "x"}, Need::kWrite, served.Job("x"));
  }
  const std::vector<std::string> order = served.Order(22);
  ASSERT_EQ(order.size(), 22);
  EXPECT_EQ(order[1], "x");
}

TEST(TurnsTest, AnAddressWhoseRequestsCostMoreIsServedWhileAQuickerOneKeepsAsking) {
  Turns turns;
  Served served;
  // What the slow address's requests cost lately: more than a quick one's twice over.
  turns.Queue({"slow", "s"}, Need::kWrite, served.Job("primer", [] { std::this_thread::sleep_for(20ms); }));
  served.Order(1);
  {
    const Turns::Turn held(turns, {"operator", ""}, Need::kWrite);
    turns.Queue({"slow", "s"}, Need::kWrite, served.Job("slow"));
    for (int request = 0; request < 1000; ++request) {
      const std::string user = "q" + std::to_string(request % 10);
      turns.Queue({"quick", user}, Need::kWrite, served.Job(user));
    }
  }
  const std::vector<std::string> order = served.Order(1002);
  ASSERT_EQ(order.size(), 1002);
  // Its wait is about its own cost in the quick one's turns, not until the quick one stops.
  EXPECT_LT(std::ranges::find(order, "slow") - order.begin(), 500);
}

TEST(TurnsTest, AStreamOfNewcomersLeavesAnAddressThatWaitsItsTurn) {
  Turns turns;
  Served served;
  // What the waiting address's requests cost lately: twenty times a newcomer's.
  turns.Queue({"waiting", "w"}, Need::kWrite, served.Job("primer", [] { std::this_thread::sleep_for(20ms); }));
  served.Order(1);
  // Each newcomer, from an address never seen before, brings the next while it is served, so that one always waits.
  std::atomic<int> next = 0;
  std::function<void()> bring = [&] {
    if (const int number = next++; number < 400) {
      turns.Queue({"new" + std::to_string(number), ""}, Need::kWrite, served.Job("newcomer", bring));
    }
  };
  {
    const Turns::Turn held(turns, {"operator", ""}, Need::kWrite);
    bring();
    turns.Queue({"waiting", "w"}, Need::kWrite, served.Job("waiting"));
  }
  const std::vector<std::string> order = served.Order(402);
  ASSERT_EQ(order.size(), 402);
  // Coming anew earns no place ahead of it for ever: the virtual time rises with each newcomer served.
  EXPECT_LT(std::ranges::find(order, "waiting") - order.begin(), 200);
}

TEST(TurnsTest, LongReadsLeaveAReaderForAQuickOneAndWaitWhilePaused) {
  Turns turns(4);
  std::latch released(1);
  std::atomic<int> long_ones = 0;
  const auto hold = [&](int) {
    ++long_ones;
    released.wait();
  };
  for (int address = 0; address < 3; ++address) {
    for (int user = 0; user < 2; ++user) {
      turns.Queue({"crowd" + std::to_string(address), std::to_string(user)}, Need::kRead, hold, {}, 1s);
    }
  }
  for (int wait = 0; wait < 1000 && long_ones < 3; ++wait) std::this_thread::sleep_for(10ms);
  std::promise<int> quick;
  turns.Queue({"player", "p"}, Need::kRead, [&](int lane) { quick.set_value(lane); });
  std::future<int> quick_lane = quick.get_future();
  ASSERT_EQ(quick_lane.wait_for(10s), std::future_status::ready);
  EXPECT_GT(quick_lane.get(), 0);
  EXPECT_EQ(long_ones, 3);

  // Paused, the long reads under way are told of, and no other begins until it is let go.
  EXPECT_FALSE(turns.PauseLongReads(true));
  released.count_down();
  for (int wait = 0; wait < 1000 && !turns.PauseLongReads(true); ++wait) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(turns.PauseLongReads(true));
  EXPECT_EQ(long_ones, 3);
  turns.PauseLongReads(false);
  for (int wait = 0; wait < 1000 && long_ones < 6; ++wait) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(long_ones, 6);
}

TEST(TurnsTest, ReadsRunBesideTheWriterEachUserOneAtATimeAndAnAddressOnHalfTheReaders) {
  Turns turns(4);
  const Turns::Turn writer(turns, {"writer", "w"}, Need::kWrite);
  EXPECT_EQ(writer.Lane(), 0);

  std::mutex mutex;
  std::map<std::string, int> holding;  // By user, and by address under its name.
  std::map<std::string, int> most;
  std::set<int> lanes;
  std::latch released(1);
  std::atomic<int> done = 0;
  const auto job = [&](const std::string& address, const std::string& user, bool wait) {
    return [&, address, user, wait](int lane) {
      {
        const std::scoped_lock lock(mutex);
        lanes.insert(lane);
        for (const std::string& who : {address, user}) most[who] = std::max(most[who], ++holding[who]);
      }
      if (wait) released.wait();
      {
        const std::scoped_lock lock(mutex);
        for (const std::string& who : {address, user}) --holding[who];
      }
      ++done;
    };
  };
  // One user's many reads, and those of an address's many users, all held until released.
  for (int request = 0; request < 8; ++request) turns.Queue({"one", "u"}, Need::kRead, job("one", "u", true));
  for (int user = 0; user < 8; ++user) {
    turns.Queue({"many", std::to_string(user)}, Need::kRead, job("many", std::to_string(user), true));
  }
  // Three of them hold readers: the one user's first, and two of the address's.
  const auto entered = [&] {
    const std::scoped_lock lock(mutex);
    return holding["one"] + holding["many"];
  };
  for (int wait = 0; wait < 1000 && entered() < 3; ++wait) std::this_thread::sleep_for(10ms);
  // Another player's read is served while the writer is held and the others wait.
  std::promise<int> other;
  turns.Queue({"other", "o"}, Need::kRead, [&](int lane) { other.set_value(lane); });
  std::future<int> other_lane = other.get_future();
  ASSERT_EQ(other_lane.wait_for(10s), std::future_status::ready);
  EXPECT_GT(other_lane.get(), 0);
  released.count_down();
  for (int wait = 0; wait < 1000 && done < 16; ++wait) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(done, 16);
  EXPECT_EQ(most["u"], 1);
  EXPECT_EQ(most["many"], 2);
  EXPECT_FALSE(lanes.contains(0));
}

TEST(TurnsTest, ARequestThatWaitsPastTheDeadlineIsToldSoAndNeverRun) {
  Turns turns(0, 500ms);
  Served served;
  std::atomic<int> late = 0;
  {
    const Turns::Turn held(turns, {"operator", ""}, Need::kWrite);
    turns.Queue({"A", "a"}, Need::kWrite, served.Job("stale"), [&] { ++late; });
    std::this_thread::sleep_for(700ms);
    turns.Queue({"A", "a"}, Need::kWrite, served.Job("fresh"), [&] { ++late; });
  }
  EXPECT_EQ(served.Order(1), std::vector<std::string>{"fresh"});
  EXPECT_EQ(late, 1);
}

TEST(TurnsTest, ALateRequestIsAnsweredAtItsDeadlineThoughNothingArrivesOrEnds) {
  Turns turns(0, 300ms);
  std::promise<void> told;
  std::jthread holder([&] {
    const Turns::Turn held(turns, {"operator", ""}, Need::kWrite);
    std::this_thread::sleep_for(2s);
  });
  std::this_thread::sleep_for(50ms);
  turns.Queue({"A", "a"}, Need::kWrite, [](int) {}, [&] { told.set_value(); });
  // Long before the holder lets go.
  EXPECT_EQ(told.get_future().wait_for(1500ms), std::future_status::ready);
}

TEST(TurnsTest, StoppedTheyRunWhatIsUnderWayToItsEndAndNothingThatWaits) {
  Turns turns(2);
  Served served;
  std::latch began(2);
  std::latch released(1);
  const auto hold = [&] {
    began.count_down();
    released.wait();
  };
  // A write and a read under way for one user each, and behind them others of the same address and another.
  turns.Queue({"A", "a"}, Need::kWrite, served.Job("write", hold));
  turns.Queue({"A", "b"}, Need::kRead, served.Job("read", hold));
  turns.Queue({"A", "c"}, Need::kWrite, served.Job("waiting"));
  turns.Queue({"A", "a"}, Need::kRead, served.Job("waiting"));
  turns.Queue({"B", "d"}, Need::kWrite, served.Job("waiting"));
  began.wait();
  std::jthread stopping([&] { turns.Stop(); });
  std::this_thread::sleep_for(200ms);  // For it to drop those that wait, before it waits for those under way.
  released.count_down();
  stopping.join();
  std::vector<std::string> order = served.Order(2);
  std::ranges::sort(order);
  EXPECT_EQ(order, (std::vector<std::string>{"read", "write"}));
}

TEST(TurnsTest, AThreadThatWaitsForTheWriterHoldsItAlone) {
  Turns turns(2);
  std::atomic<int> holders = 0;
  std::atomic<int> most = 0;
  std::vector<std::jthread> threads;
  for (int caller = 0; caller < 8; ++caller) {
    threads.emplace_back([&, caller] {
      for (int request = 0; request < 20; ++request) {
        const Turns::Turn turn(turns, {std::to_string(caller % 3), std::to_string(caller)}, Need::kWrite);
        most = std::max(most.load(), ++holders);
        std::this_thread::sleep_for(100us);
        --holders;
      }
    });
  }
  threads.clear();
  EXPECT_EQ(most, 1);
}

TEST(TurnsTest, AddressesThatComeOnceEachAreForgottenPastTheMost) {
  Turns turns;
  Served served;
  constexpr size_t kAddresses = Turns::kRemembered + 2'000;
  for (size_t address = 0; address < kAddresses; ++address) {
    turns.Queue({std::to_string(address), "u"}, Need::kWrite, served.Job("u"));
  }
  ASSERT_EQ(served.Order(kAddresses).size(), kAddresses);
  std::this_thread::sleep_for(200ms);  // Those that wait are looked through at most this often.
  turns.Queue({"last", "u"}, Need::kWrite, served.Job("u"));
  served.Order(kAddresses + 1);
  EXPECT_LE(turns.Remembered(), Turns::kRemembered + 1);
}

TEST(TurnsTest, AnAddressCountsAloneAndAnIpv6OneWithTheRestOfItsSlash64) {
  const auto bytes = [](std::initializer_list<int> values) {
    std::string text;
    for (const int value : values) text += static_cast<char>(value);
    return text;
  };
  const std::string v4 = bytes({127, 0, 0, 9});
  const std::string mapped = bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 127, 0, 0, 9});
  const std::string home = bytes({0x20, 1, 0xd, 0xb8, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1});
  const std::string same_home = bytes({0x20, 1, 0xd, 0xb8, 0, 1, 0, 2, 0xaa, 0xbb, 0, 0, 0, 0, 0, 7});
  const std::string next_home = bytes({0x20, 1, 0xd, 0xb8, 0, 1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 1});
  EXPECT_EQ(AddressGroup(v4), v4);
  EXPECT_EQ(AddressGroup(mapped), v4);
  EXPECT_EQ(AddressGroup(home), AddressGroup(same_home));
  EXPECT_NE(AddressGroup(home), AddressGroup(next_home));
  EXPECT_NE(AddressGroup(bytes({127, 0, 0, 8})), AddressGroup(v4));
}

}  // namespace
}  // namespace tidemates::server
