/*
 * Checks the times the game derives from the device clock and from a time fetched over HTTP. The
 * fixture swaps in a settable clock and answers the time request with `reply`, counting each
 * fetch. A test sets the reply, starts the app, which fetches once, and then passes time on the
 * clock; game.Wait lets an answer arrive. Calendar and uptime are kept apart so that a device
 * clock moved by hand can be told from time that really passed.
 */
#include "core/time/countdown_label.h"
#include "core/time/epoch_timestamp.h"
#include "core/time/network_time.h"
#include "core/time/server_time.h"
#include "core/time/server_time_monitor.h"
#include "core/time/task_exts.h"
#include "engine/net/http.h"
#include "support/app_fixture.h"

namespace tidemates {
namespace {

// A device whose calendar the test can set apart from its uptime, an hour east of Greenwich.
class SettableClock final : public Clock {
 public:
  TimePoint Now() const override { return now; }
  Seconds Uptime() const override { return uptime; }
  std::chrono::seconds UtcOffset(TimePoint) const override { return 1h; }

  // Moves calendar and uptime together, as real time does. Changing `now` alone plays a user who
  // sets the clock.
  void Pass(std::chrono::seconds time) {
    now += time;
    uptime += time;
  }

  TimePoint now = HeadlessGame::kDefaultNow;
  Seconds uptime{};
};

class ClocksTest : public UnstartedAppTest {
 protected:
  ClocksTest() {
    // Clock and interceptor have to be in place before the app starts, so that its first fetch
    // meets them. The interceptor reads `reply` at each request, so a new text takes effect with
    // the next fetch.
    SetDeviceClock(clock);
    Http::SetInterceptor([this](const HttpRequest& request) -> std::optional<HttpResponse> {
      if (request.url.find("/mm?r=") == std::string::npos) return std::nullopt;
      ++fetches;
      HttpResponse response;
      response.status = 200;
      response.body = reply;
      return response;
    });
  }

  void StartWithServerAt(std::int64_t seconds) {
    // The server sends milliseconds as text: 5000 becomes "5000999". The 999 shows that seconds
    // are cut, not rounded up.
    reply = fmt::format(R"({{"time": "{}999"}})", seconds);
    StartApp();
    game.Wait(0.5s);
  }

  std::shared_ptr<SettableClock> clock = std::make_shared<SettableClock>();
  // Initialised from `clock`, which therefore has to be declared above it.
  const std::int64_t start = EpochSeconds(clock->now);
  std::string reply;
  int fetches = 0;
};

TEST_F(ClocksTest, WritesCountdownsAndLocalTimes) {
  StartApp();
  struct Case {
    std::chrono::seconds left;
    bool include_hours, short_string_to_day;
    const char* text;
  };
  // Days are cut, so 51 h reads "+2 days". The short hour form counts the hour already begun, so
  // exactly 1 h reads "2 H.". Hours that are included run on past 24.
  for (const Case& c :
       {Case{51h, false, true, "+2 days"}, Case{24h, true, true, "+1 day"}, Case{59min + 59s, false, true, "59:59"},
        Case{1h, false, false, "2 H."}, Case{26h + 5min + 9s, true, false, "26:05:09"}}) {
    std::string text;
    EXPECT_EQ(NetworkTime::SecondsTo(start + c.left.count(), &text, c.include_hours, c.short_string_to_day, false),
              c.left.count());
    EXPECT_EQ(text, c.text);
  }
  EXPECT_EQ(NetworkTime::SecondsElapsed(start - 90), 90);
  EXPECT_EQ(EpochTimestamp(start).ToDateTime(), std::chrono::floor<std::chrono::seconds>(clock->now));
  EXPECT_EQ(EpochTimestamp::FromDateTime(EpochTimestamp(start).ToDateTime()).ToEpochTime(), start);
  // The clock's offset of one hour shows: epoch 0 reads 01:00.
  EXPECT_EQ(NetworkTime::TimestampToString(0, true), "1970/01/01 01:00:00");
  EXPECT_EQ(NetworkTime::Tomorrow(), start + 11 * 3600);
  // Seconds are dropped, and so is an hour count of zero between days and minutes.
  EXPECT_EQ(DateTimeExtensions::FormatDateTime(24h + 5min), "1d 5m");
  EXPECT_EQ(DateTimeExtensions::FormatDateTime(59s), "0m");
}

TEST_F(ClocksTest, TheServerTimeStandsStillUntilItExpires) {
  StartWithServerAt(5000);
  // Now() keeps the fetched 5000, while CurrentServerTime() adds the time passed since: 5100. The
  // local time is not valid, as the device's calendar is far from 5000.
  clock->Pass(100s);
  EXPECT_TRUE(ServerTime::IsValid());
  EXPECT_EQ(ServerTime::Now(), 5000);
  EXPECT_EQ(ServerTime::NowMS(), 5'000'999);
  EXPECT_EQ(ServerTime::CurrentServerTime(), 5100);
  EXPECT_FALSE(ServerTime::IsValidLocalTime());
  EXPECT_EQ(fetches, 1);

  // A time that is no text changes nothing; one that does not read clears the server time.
  int attempts = 0;
  ServerTime::OnFetch.Subscribe(ProcessOwner(), [&] { ++attempts; });
  reply = R"({"time": 9000000})";
  // With the 100 s above this makes 1200 s, by which the fetched time has expired. Now() still
  // returns it, since the number in the reply was ignored.
  clock->Pass(1100s);
  EXPECT_FALSE(ServerTime::IsValid());
  game.Wait(0.5s);
  EXPECT_EQ(ServerTime::Now(), 5000);

  reply = R"({"time": "42"})";
  // Coming back from the pause brings the second attempt. Its reply clears the server time, so
  // Now() falls back to the device's.
  game.Pause();
  clock->Pass(50s);
  game.Resume();
  game.Wait(0.5s);
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(ServerTime::Now(), NetworkTime::NowTS());
}

TEST_F(ClocksTest, NoticesThatTheDeviceClockWasMoved) {
  // The server is 299 s ahead of the device, which still passes. Setting the device back by 1 s
  // makes the gap 300 and ends that. Moving it on by 31 s narrows the gap to 269, less than at the
  // start, yet the local time stays invalid.
  StartWithServerAt(start + 299);
  clock->Pass(600s);
  EXPECT_TRUE(ServerTime::IsValidLocalTime());
  clock->now -= 1s;
  EXPECT_FALSE(ServerTime::IsValidLocalTime());
  clock->now += 31s;
  EXPECT_FALSE(ServerTime::IsValidLocalTime());
}

TEST_F(ClocksTest, TheMonitorFetchesOnlyAfterItsCooldown) {
  StartWithServerAt(5000);
  const auto monitor = SceneObject::Create("Monitor")->AddComponent<ServerTimeMonitor>();
  // After 9 s the monitor has no time yet; after 21 s it has. One of the two fetches was the app's
  // own at launch.
  game.Wait(9s);
  EXPECT_FALSE(monitor->Timestamp().IsValid());
  game.Wait(12s);
  EXPECT_EQ(monitor->Timestamp().seconds, 5000);
  EXPECT_EQ(fetches, 2);
}

TEST_F(AppTest, ACountdownLabelShowsItsTwoLargestUnits) {
  const auto countdown =
      Show(R"(<Label size="300 60"><CountdownLabel hours="3" seconds="42"/></Label>)")->GetComponent<CountdownLabel>();
  EXPECT_TRUE(IsVisible("3h 0m"));
  // With no hours left, minutes and seconds become the two units shown, even though the minutes
  // are 0.
  countdown->SetHours(0);
  game.Step();
  EXPECT_TRUE(IsVisible("0m 42s"));
}

TEST_F(AppTest, TheFailureOfWorkThatNobodyAwaitsIsLogged) {
  const Promise<> work;
  TaskExts::LogExceptionIfFaulted(work.GetFuture());
  work.Fail(std::make_exception_ptr(DataError("the upload broke")));
  game.Step();
  EXPECT_TRUE(Logged("the upload broke"));
}

}  // namespace
}  // namespace tidemates
