// The REST client against servers that misbehave or die.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "services/backend/backend.h"
#include "services/connectivity/connectivity.h"
#include "services/service_fixture.h"
#include "support/server_process.h"

namespace tidemates::services {
namespace {

// Answers every connection with the same bytes, and then hangs up or, if told to, just stays silent.
class RawServer {
 public:
  RawServer(std::string reply, bool hang_up) {
    // The port is left at zero, so the system picks a free one; getsockname writes it back into
    // this same struct, which then supplies the URL below.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    EXPECT_EQ(bind(listener_, generic, size) | listen(listener_, 16) | getsockname(listener_, generic, &size), 0);
    address_ = fmt::format("http://127.0.0.1:{}", ntohs(address.sin_port));
    // The thread copies reply and hang_up, since both parameters end with the constructor, and it
    // starts last, when the listener and the address are ready.
    thread_ = std::jthread([=, this] {
      for (int peer; (peer = accept(listener_, nullptr, nullptr)) >= 0; close(peer)) {
        char request[4096];
        // The request is not parsed: its first bytes trigger the reply. Without MSG_NOSIGNAL, a
        // client that has already gone would raise SIGPIPE and end the whole test process.
        if (read(peer, request, sizeof request) > 0) send(peer, reply.data(), reply.size(), MSG_NOSIGNAL);
        // Shuts the sending side alone, so the client sees the end of the stream while the loop
        // below still drains what it sends. Without the hang-up, that loop holds the connection
        // open until the client closes it.
        if (hang_up) shutdown(peer, SHUT_WR);
        while (read(peer, request, sizeof request) > 0) continue;
      }
    });
  }
  // Shutting the listener down wakes the blocked accept. The join comes before close, or the
  // thread could call accept on a descriptor number that has been given out again.
  ~RawServer() {
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
  }

  const std::string& Address() const { return address_; }

 private:
  int listener_ = socket(AF_INET, SOCK_STREAM, 0);
  std::string address_;
  std::jthread thread_;
};

std::string Reply(int status, std::string_view body) {
  return fmt::format("HTTP/1.1 {} X\r\nConnection: close\r\nContent-Length: {}\r\n\r\n{}", status, body.size(), body);
}

class BackendFaultsTest : public ServiceTest {
 protected:
  std::string SignIn() {
    Await(backend.CheckDependencies()).Value();
    return Await(backend.Auth().SignInAnonymously()).Value().id;
  }

  Backend& backend = services::Get<Backend>();
};

TEST_F(BackendFaultsTest, EveryCallFailsCleanlyAgainstABadServer) {
  const std::string id = SignIn();
  // The expected error tells how far a reply got: Network when no whole HTTP reply arrives, as
  // with 2 of 99 promised bytes, BadReply when a 200 carries unusable content, Unavailable for the
  // 503.
  const struct {
    const char* name;
    std::string reply;
    const char* error;
    bool hang_up = true;
  } kCases[] = {
      {"hangs", "", "Network", false},
      {"drops", "", "Network"},
      {"cuts the body short", "HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\n{}", "Network"},
      {"speaks no HTTP", "\x01\xff rubbish", "Network"},
      {"is a captive portal", Reply(200, "<html>Log in</html>"), "BadReply"},
      {"nests without end", Reply(200, std::string(100'000, '[')), "BadReply"},
      {"is overloaded", Reply(503, ""), "Unavailable"},
  };
  for (const auto& [name, reply, error, hang_up] : kCases) {
    SCOPED_TRACE(name);
    const RawServer server(reply, hang_up);
    Http::Alias(kLocalBackend, server.Address());
    // The silent server can be noticed by the timeout alone, so that case gets a short one. The
    // others get 15 seconds, so that their error comes from what the server did.
    backend.Configure({.timeout = hang_up ? 15s : 0.1s});
    EXPECT_EQ(ErrorOf(backend.Tree().Read(id)), error);
    EXPECT_EQ(ErrorOf(backend.Tree().Set(id, 1)), error);
    EXPECT_EQ(ErrorOf(backend.Documents().Set("users", id, Json::object())), error);
    EXPECT_EQ(ErrorOf(backend.Auth().DeleteUser()), error);
    EXPECT_EQ(Await(backend.RemoteConfig().Fetch(0s)).status, FetchStatus::Failure);
    // A failed DeleteUser must leave the user signed in, or the next case would have no user to
    // work with.
    EXPECT_EQ(backend.Auth().CurrentUser()->id, id);
  }
}

TEST_F(BackendFaultsTest, JsonOfTheWrongShapeIsNoSuccess) {
  const std::string id = SignIn();
  // The last body is nested down to a field whose integer is the text z, so a check of the outer
  // layers would not be enough.
  for (const char* body :
       {"{}", "[]", "[{}]", "7", R"([{"found":{"name":"x","fields":{"a":{"integerValue":"z"}}}}])"}) {
    SCOPED_TRACE(body);
    Http::SetInterceptor([=](const HttpRequest&) { return HttpResponse{.status = 200, .body = body}; });
    EXPECT_EQ(ErrorOf(backend.Documents().Get("users", id)), "BadReply");
    EXPECT_EQ(ErrorOf(backend.Documents().Query("users", "a", 1)), "BadReply");
    EXPECT_EQ(ErrorOf(backend.Documents().Delete("users", id)), "BadReply");
    EXPECT_EQ(ErrorOf(backend.Documents().DeleteFields("users", id, {"a"})), "BadReply");
    EXPECT_EQ(ErrorOf(backend.Documents().QueryGroup("USERS", "userId", id)), "BadReply");
    EXPECT_EQ(ErrorOf(backend.Auth().SignIn(Credential::GamesService("test:sam"))), "BadReply");
    EXPECT_EQ(Await(backend.RemoteConfig().Fetch(0s)).status, FetchStatus::Failure);
  }
}

TEST_F(BackendFaultsTest, AThrottledFetchKeepsAwayUntilItsTime) {
  SignIn();
  Http::SetInterceptor([](const HttpRequest&) { return HttpResponse{.status = 429}; });
  const FetchInfo throttled = Await(backend.RemoteConfig().Fetch(0s));
  EXPECT_EQ(throttled.status, FetchStatus::Throttled);

  // With the interceptor gone the server would answer, so the second Throttled comes from the
  // client holding itself back.
  Http::SetInterceptor(nullptr);
  EXPECT_EQ(Await(backend.RemoteConfig().Fetch(0s)).status, FetchStatus::Throttled);
  game.GetClock().Advance(throttled.throttled_until - DeviceClock().Now());
  EXPECT_EQ(Await(backend.RemoteConfig().Fetch(0s)).status, FetchStatus::Success);
}

TEST_F(BackendFaultsTest, ASilentBackendIsUnreachableUntilItAnswers) {
  Connectivity& connectivity = services::Get<Connectivity>();
  Http::SetCondition(NetworkCondition::Hang);
  // One failed ping is tolerated; the second in a row makes the backend unreachable, and a single
  // answer restores it.
  EXPECT_FALSE(Await(connectivity.Ping()));
  EXPECT_TRUE(connectivity.IsReachable());
  EXPECT_FALSE(Await(connectivity.Ping()));
  EXPECT_FALSE(connectivity.IsReachable());

  Http::SetCondition(NetworkCondition::On);
  EXPECT_TRUE(Await(connectivity.Ping()));
  EXPECT_TRUE(connectivity.IsReachable());
}

TEST_F(BackendFaultsTest, ADownloadShowsProgressAndEndsWithItsHandle) {
  // Four of the eight promised bytes arrive and then nothing more, so progress rests at 4 / 8 =
  // 0.5, which a float holds exactly.
  const RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nhalf", /*hang_up=*/false);
  const HttpCall call = Http::Send({.url = server.Address(), .timeout = 0s});
  EXPECT_TRUE(game.WaitUntil([&] { return call.Progress() == 0.5f; }));
  call.Abort();
  EXPECT_EQ(call.Response().failure, HttpFailure::Aborted);

  // The server takes one connection at a time, so it answers this only once the first was really closed.
  std::optional<HttpCall> dropped = Http::Send({.url = server.Address(), .timeout = 0s});
  EXPECT_TRUE(game.WaitUntil([&] { return dropped->ReceivedBytes() == 4; }));
  // Dropping the handle must close the connection too: the server's destructor joins a thread that
  // reads until its peer closes, so a leaked connection would hang the test at its end.
  dropped.reset();
  game.Step();

  EXPECT_EQ(Fetch({.url = "file:///etc/hostname"}).failure, HttpFailure::Connection);
}

TEST_F(BackendFaultsTest, ADamagedEmbeddedDatabaseIsSetAside) {
  // A run of x lacks the header that an SQLite file starts with, so this cannot be opened as a
  // database.
  ASSERT_TRUE(WriteFile(Platform::Current().Folders().Backend() / "backend.sqlite", std::string(4096, 'x')));
  EXPECT_FALSE(SignIn().empty());
  const auto set_aside = [](const auto& entry) {
    return entry.path().string().find(kSetAsideMark) != std::string::npos;
  };
  EXPECT_TRUE(std::ranges::any_of(std::filesystem::directory_iterator(Platform::Current().Folders().root), set_aside));
}

TEST_F(BackendFaultsTest, EveryAcknowledgedWriteSurvivesAKill) {
  const TempFolder data;
  std::optional<ServerProcess> server(std::in_place, data.Root());
  Http::Alias(kLocalBackend, server->Address());
  const std::string id = SignIn();
  Http::SetPollPatience(1ms);

  std::map<std::string, Future<Status>> writes;
  const auto done = [&] {
    return std::ranges::count_if(writes, [](const auto& write) { return write.second.Done(); });
  };
  // Each round sees 25 more writes finish before its kill, and three rounds make the 75 that are
  // asked for at the end.
  for (int round = 0; round < 3; ++round) {
    // Several writes are under way at all times, the kill included.
    for (const auto target = done() + 25; done() < target; game.Step()) {
      while (std::ssize(writes) < done() + 8) {
        const std::string key = fmt::format("w{}", writes.size());
        // One update writes two paths with equal values, so a half-applied update would show as a
        // difference between left and right.
        writes.emplace(key, backend.Tree().Update(id, {{"left/" + key, 1}, {"right/" + key, 1}}));
      }
    }
    // emplace destroys the running server before it starts the next one on the same data folder.
    // The alias is then set again to the new process's address.
    server.emplace(data.Root());
    Http::Alias(kLocalBackend, server->Address());
    ASSERT_TRUE(game.WaitUntil([&] { return done() == std::ssize(writes); }, 1h));
  }

  Http::SetPollPatience(20ms);
  const Json stored = Await(backend.Tree().Read(id)).Value();
  EXPECT_EQ(stored["left"], stored["right"]);
  EXPECT_GE(stored["left"].size(), 75);
  // A write that failed around a kill may or may not have been stored; one reported as Ok has to
  // be there.
  for (const auto& [key, write] : writes) EXPECT_TRUE(!write.Get().Ok() || stored["left"].contains(key)) << key;
}

}  // namespace
}  // namespace tidemates::services
