// The backend's socket against clients that send too much, or too slowly.

#include "server/http_host.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/base/files.h"
#include "support/server_process.h"
#include "support/temp_folder.h"

namespace tidemates::server {
namespace {

using SteadyClock = std::chrono::steady_clock;

// A raw TCP client of the loopback address, from `from` (any of 127.0.0.0/8), whose reads give up after ten seconds.
// A receive buffer of `window` bytes, when given, keeps the server from sending far ahead of what the client reads.
class Client {
 public:
  explicit Client(int port, const std::string& from = "127.0.0.1", int window = 0)
      : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    if (window > 0) setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    sockaddr_in source{.sin_family = AF_INET};
    inet_pton(AF_INET, from.c_str(), &source.sin_addr);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const timeval timeout{.tv_sec = 10};
    setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (bind(socket_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
        connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      throw std::runtime_error("cannot connect");
    }
  }
  ~Client() { close(socket_); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }

  // Sends up to `bytes` of filler, as long as the server takes them; how many it took.
  size_t Flood(size_t bytes) {
    const std::string block(1 << 20, 'x');
    size_t sent = 0;
    while (sent < bytes && Send(block)) sent += block.size();
    return sent;
  }

  // The status of the answer; 0 when none comes.
  int Status() {
    std::string head;
    char c = 0;
    while (head.size() < 64 && !head.ends_with("\r\n") && recv(socket_, &c, 1, 0) == 1) head += c;
    return head.starts_with("HTTP/1.") && head.size() >= 12 ? std::stoi(head.substr(9, 3)) : 0;
  }

  // The next answer's status line and body; empty when none comes whole.
  std::string Answer() {
    std::string head;
    for (char c = 0; !head.ends_with("\r\n\r\n") && recv(socket_, &c, 1, 0) == 1;) head += c;
    if (!head.ends_with("\r\n\r\n")) return {};
    size_t length = 0;
    if (const size_t at = head.find("Content-Length: "); at != std::string::npos)
      length = std::stoul(head.substr(at + 16));
    std::string body(length, '\0');
    for (size_t taken = 0; taken < length;) {
      const ssize_t received = recv(socket_, body.data() + taken, length - taken, 0);
      if (received <= 0) return {};
      taken += static_cast<size_t>(received);
    }
    return head.substr(0, head.find("\r\n")) + " " + body;
  }

  // The request has been sent whole; the client reads on.
  void CloseSending() { shutdown(socket_, SHUT_WR); }

  // The statuses of the next `count` answers, which have no body; fewer when the connection ends.
  std::vector<int> BodilessStatuses(size_t count) {
    std::vector<int> statuses;
    std::string head;
    for (char c = 0; statuses.size() < count && recv(socket_, &c, 1, 0) == 1;) {
      head += c;
      if (!head.ends_with("\r\n\r\n")) continue;
      statuses.push_back(head.starts_with("HTTP/1.1 ") ? std::stoi(head.substr(9, 3)) : 0);
      head.clear();
    }
    return statuses;
  }

  // Reads 4 KiB a tenth of a second for `slowly`, then as fast as it can until the connection ends or `limit` bytes
  // have come; how many came.
  size_t Take(std::chrono::milliseconds slowly, size_t limit) {
    std::string block(64 << 10, '\0');
    size_t taken = 0;
    for (const auto until = SteadyClock::now() + slowly; SteadyClock::now() < until;
         std::this_thread::sleep_for(100ms)) {
      const ssize_t received = recv(socket_, block.data(), 4 << 10, 0);
      if (received <= 0) return taken;
      taken += static_cast<size_t>(received);
    }
    for (ssize_t received = 0; taken < limit && (received = recv(socket_, block.data(), block.size(), 0)) > 0;) {
      taken += static_cast<size_t>(received);
    }
    return taken;
  }

  // Whether the server has closed the connection.
  bool Closed() {
    char c = 0;
    return recv(socket_, &c, 1, 0) == 0 || errno == ECONNRESET;
  }

 private:
  int socket_;
};

int PortOf(const std::string& address) { return std::stoi(address.substr(address.rfind(':') + 1)); }

// The most memory that the process has held at once.
size_t PeakBytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stoul(line.substr(6)) << 10;
  }
  throw std::runtime_error("no VmHWM");
}

class ServerSocketTest : public testing::Test {
 protected:
  TempFolder folder;
  ServerProcess server{folder.Root()};
  int port = PortOf(server.Address());
};

TEST_F(ServerSocketTest, AHugeBodyIsRefusedUnreadOnEveryMethod) {
  constexpr size_t kFlood = 128 << 20;
  const std::string head = " /ping HTTP/1.1\r\nHost: local\r\nContent-Length: 2000000000\r\n\r\n";
  const size_t before = PeakBytes(server.Pid());
  for (const char* method : {"GET", "HEAD", "OPTIONS", "DELETE", "POST", "PUT", "PATCH"}) {
    SCOPED_TRACE(method);
    Client client(port);
    ASSERT_TRUE(client.Send(method + head));
    EXPECT_EQ(client.Status(), 413);
    client.Flood(kFlood);
  }
  {
    SCOPED_TRACE("a request line without end");
    Client client(port);
    client.Send("GET /");
    client.Flood(kFlood);
  }
  EXPECT_LT(PeakBytes(server.Pid()) - before, 16 << 20);

  Client small(port);
  ASSERT_TRUE(small.Send("GET /ping HTTP/1.1\r\nHost: local\r\nContent-Length: 5\r\n\r\nhello"));
  EXPECT_EQ(small.Status(), 400);
  Client ping(port);
  ASSERT_TRUE(ping.Send("GET /ping HTTP/1.1\r\nHost: local\r\n\r\n"));
  EXPECT_EQ(ping.Status(), 204);
}

// Clients that each send `first` as they connect, and then a byte every tenth of a second, for at most 15 s; the
// constructor returns once all have connected.
class SlowClients {
 public:
  SlowClients(int port, size_t count, const std::function<std::string(size_t)>& from, const std::string& first) {
    dribbler_ = std::jthread([this, port, count, from, first](const std::stop_token& stop) {
      const auto until = SteadyClock::now() + 15s;
      for (auto round = SteadyClock::now(); !stop.stop_requested() && SteadyClock::now() < until;) {
        const std::scoped_lock lock(mutex_);
        if (clients_.size() < count) {
          clients_.push_back(std::make_unique<Client>(port, from(clients_.size())));
          clients_.back()->Send(first);
        } else {
          std::this_thread::sleep_for(100ms);
        }
        if (SteadyClock::now() >= round) {
          for (auto& client : clients_) client->Send("G");
          round = SteadyClock::now() + 100ms;
        }
      }
    });
    for (size_t connected = 0; connected < count; std::this_thread::sleep_for(10ms)) {
      const std::scoped_lock lock(mutex_);
      connected = clients_.size();
    }
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<Client>> clients_;
  std::jthread dribbler_;
};

TEST_F(ServerSocketTest, APlayerIsAnsweredAtOnceWhileSlowClientsHoldConnections) {
  const std::string body_head = "PUT /ping HTTP/1.1\r\nHost: local\r\nContent-Length: 100000\r\n\r\n";
  const std::tuple<const char*, size_t, std::function<std::string(size_t)>, std::string> kCrowds[] = {
      {"80 players", 80, [](size_t client) { return fmt::format("127.0.1.{}", client + 1); }, "G"},
      {"one caller with more connections than the backend has threads", 600, [](size_t) { return "127.0.0.2"; }, "G"},
      {"a caller with as many connections as the backend has threads, from eight addresses", 512,
       [](size_t client) { return fmt::format("127.0.2.{}", client % 8 + 1); }, "G"},
      {"the same, sending their bodies slowly", 512,
       [](size_t client) { return fmt::format("127.0.3.{}", client % 8 + 1); }, body_head},
  };
  for (const auto& [crowd, count, from, first] : kCrowds) {
    SCOPED_TRACE(crowd);
    const SlowClients slow(port, count, from, first);
    std::this_thread::sleep_for(300ms);

    const auto start = SteadyClock::now();
    Client player(port);
    ASSERT_TRUE(player.Send("GET /ping HTTP/1.1\r\nHost: local\r\n\r\n"));
    EXPECT_EQ(player.Status(), 204);
    // At once, with room for a loaded machine: the slow clients alone would hold it up for 15 s.
    EXPECT_LT(SteadyClock::now() - start, 5s);
  }
}

TEST_F(ServerSocketTest, AConnectionServesRequestsOneAfterAnotherAndPipelined) {
  Client client(port);
  const std::string ping = "GET /ping HTTP/1.1\r\nHost: local\r\n\r\n";
  for (int request = 0; request < 20; ++request) {
    ASSERT_TRUE(client.Send(ping));
    EXPECT_EQ(client.BodilessStatuses(1), std::vector{204}) << request;
  }
  ASSERT_TRUE(client.Send(ping + ping + ping));
  EXPECT_EQ(client.BodilessStatuses(3), std::vector(3, 204));
}

// Answers with what it was sent: the method, the target and the body's length.
HttpResponse Echo(const HttpRequest& request) {
  return {.status = 200, .body = fmt::format("{} {} {}", request.method, request.url, request.body.size())};
}

TEST(HttpHostTest, RefusesARequestFramedLooselyAndReadsAStrictOneOnce) {
  const HttpHost host(Echo, "127.0.0.1", 0);
  const std::pair<std::string, std::string> kRequests[] = {
      {"PUT /x HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\n\r\nhello", "HTTP/1.1 200 OK PUT /x 5"},
      {"PUT /x HTTP/1.1\r\nHost: a\nContent-Length: 5\r\n\r\nhello", "HTTP/1.1 400 Bad Request"},
      {"GET /x HTTP/1.1\nHost: a\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"PUT /x HTTP/1.1\r\nHost: a\r\nContent-Length: %35\r\n\r\nhello", "HTTP/1.1 400 Bad Request"},
      {"PUT /x HTTP/1.1\r\nHost: a\r\nContent-Length: +5\r\n\r\nhello", "HTTP/1.1 400 Bad Request"},
      {"PUT /x HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\nhello", "HTTP/1.1 400 Bad Request"},
      {"PUT /x HTTP/1.1\r\nHost: a\r\nContent-Length: 5, 5\r\n\r\nhello", "HTTP/1.1 400 Bad Request"},
      {"PUT /x HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
       "HTTP/1.1 415 Unsupported Media Type"},
      {"PUT /x HTTP/1.1\r\nHost: a\r\nExpect: later\r\nContent-Length: 5\r\n\r\nhello",
       "HTTP/1.1 417 Expectation Failed"},
      {"GET /x HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"GET /x HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"GET /x HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK GET /x 0"},
      {"get /x HTTP/1.1\r\nHost: a\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"Get /x HTTP/1.1\r\nHost: a\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"GET /" + std::string(9'000, 'x') + " HTTP/1.1\r\nHost: a\r\n\r\n", "HTTP/1.1 414 URI Too Long"},
  };
  for (const auto& [request, answer] : kRequests) {
    SCOPED_TRACE(request);
    Client client(host.Port());
    ASSERT_TRUE(client.Send(request));
    EXPECT_EQ(client.Answer().substr(0, answer.size()), answer);
  }
}

TEST(HttpHostTest, AHeadTooLargeIsAnsweredBeforeTheConnectionCloses) {
  const HttpHost host(Echo, "127.0.0.1", 0);
  std::string many_fields;
  for (int field = 0; field < 10'000; ++field) many_fields += fmt::format("X-{}: 1\r\n", field);
  std::string short_fields;
  for (int field = 0; field < 150; ++field) short_fields += fmt::format("X-{}: 1\r\n", field);
  const std::pair<std::string, int> kHeads[] = {
      {"GET /" + std::string(1 << 20, 'x') + " HTTP/1.1\r\nHost: a\r\n\r\n", 414},
      {"GET /x HTTP/1.1\r\nHost: a\r\nX-Pad: " + std::string(1 << 20, 'x') + "\r\n\r\n", 431},
      {"GET /x HTTP/1.1\r\nHost: a\r\n" + many_fields + "\r\n", 431},
      {"GET /x HTTP/1.1\r\nHost: a\r\n" + short_fields + "\r\n", 431},
  };
  for (const auto& [head, status] : kHeads) {
    SCOPED_TRACE(status);
    Client client(host.Port());
    client.Send(head);
    EXPECT_EQ(client.Status(), status);
  }
}

TEST(HttpHostTest, AnswersHeadWithoutABodySoThatTheNextAnswerIsRead) {
  const HttpHost host(Echo, "127.0.0.1", 0);
  Client client(host.Port());
  ASSERT_TRUE(client.Send("HEAD /x HTTP/1.1\r\nHost: a\r\n\r\nGET /y HTTP/1.1\r\nHost: a\r\n\r\n"));
  EXPECT_EQ(client.BodilessStatuses(1), std::vector{200});
  EXPECT_EQ(client.Answer(), "HTTP/1.1 200 OK GET /y 0");
}

TEST(HttpHostTest, AClientIsAnsweredWhetherItWaitsToSendItsBodyClosesItsSideOrSpeaksHttp10) {
  const HttpHost host(Echo, "127.0.0.1", 0);
  {
    SCOPED_TRACE("told to send its body");
    Client client(host.Port());
    ASSERT_TRUE(client.Send("PUT /x HTTP/1.1\r\nHost: a\r\nExpect: 100-continue\r\nContent-Length: 5\r\n\r\n"));
    EXPECT_EQ(client.BodilessStatuses(1), std::vector{100});
    ASSERT_TRUE(client.Send("hello"));
    EXPECT_EQ(client.Answer(), "HTTP/1.1 200 OK PUT /x 5");
    ASSERT_TRUE(client.Send("PUT /y HTTP/1.1\r\nHost: a\r\nExpect: 100-continue\r\nContent-Length: 9999999\r\n\r\n"));
    EXPECT_EQ(client.Status(), 413);
  }
  {
    SCOPED_TRACE("its sending side closed after the request");
    Client client(host.Port());
    ASSERT_TRUE(client.Send("PUT /x HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\n\r\nhello"));
    client.CloseSending();
    EXPECT_EQ(client.Answer(), "HTTP/1.1 200 OK PUT /x 5");
    EXPECT_TRUE(client.Closed());
  }
  {
    SCOPED_TRACE("HTTP/1.0 kept alive");
    Client client(host.Port());
    for (int request = 0; request < 2; ++request) {
      ASSERT_TRUE(client.Send("GET /x HTTP/1.0\r\nConnection: keep-alive\r\n\r\n"));
      EXPECT_EQ(client.Answer(), "HTTP/1.0 200 OK GET /x 0") << request;
    }
  }
  {
    SCOPED_TRACE("HTTP/1.0");
    Client client(host.Port());
    ASSERT_TRUE(client.Send("GET /x HTTP/1.0\r\n\r\n"));
    EXPECT_EQ(client.Answer(), "HTTP/1.0 200 OK GET /x 0");
    EXPECT_TRUE(client.Closed());
  }
}

TEST(HttpHostTest, PastTheMemoryBudgetTheLargeRequestsThatHaveWaitedLongestAreDroppedNeverASmallOne) {
  std::mutex mutex;
  struct Waiting {
    std::string url;
    std::weak_ptr<const HttpRequest> request;  // Held as a service that answers later holds it.
    HttpReply reply;
  };
  std::vector<Waiting> waiting;  // Of requests that a busy backend has not answered yet.
  const HttpHost host(
      [&](const std::shared_ptr<const HttpRequest>& request, std::string, HttpReply reply) {
        const std::scoped_lock lock(mutex);
        waiting.push_back({request->url, request, std::move(reply)});
      },
      "127.0.0.1", 0);
  // Each body is counted whole from its head on, until its answer has gone: 80 of them would hold 320 MiB.
  constexpr size_t kBody = 4 << 20;
  constexpr int kWriters = 80;
  const std::string body(kBody, 'x');
  // A player's small request that waits for its turn from before the bodies came is not dropped for them.
  Client player(host.Port(), "127.0.0.200");
  player.Send("GET /player HTTP/1.1\r\nHost: a\r\n\r\n");
  for (int wait = 0; wait < 500; ++wait, std::this_thread::sleep_for(10ms)) {
    const std::scoped_lock lock(mutex);
    if (!waiting.empty()) break;
  }
  // Nor is one that is still coming, from before the bodies too.
  Client coming(host.Port(), "127.0.0.201");
  coming.Send("PUT /coming HTTP/1.1\r\nHost: a\r\nContent-Length: 10\r\n\r\n12345");
  std::vector<std::unique_ptr<Client>> writers;
  for (int writer = 0; writer < kWriters; ++writer) {
    writers.push_back(std::make_unique<Client>(host.Port(), fmt::format("127.0.4.{}", writer + 1)));
    writers.back()->Send(fmt::format("PUT /{} HTTP/1.1\r\nHost: a\r\nContent-Length: {}\r\n\r\n", writer, kBody) +
                         body);
    // Each whole before the next begins, so that they have waited in the order they were sent: the socket may take a
    // body whole before the server has read a byte of it.
    for (int wait = 0; wait < 500; ++wait, std::this_thread::sleep_for(1ms)) {
      const std::scoped_lock lock(mutex);
      if (waiting.back().url == fmt::format("/{}", writer)) break;
    }
  }
  for (int wait = 0; wait < 3'000; ++wait, std::this_thread::sleep_for(10ms)) {
    const std::scoped_lock lock(mutex);
    if (!waiting.empty() && waiting.back().url == fmt::format("/{}", kWriters - 1)) break;
  }
  {
    const std::scoped_lock lock(mutex);
    ASSERT_FALSE(waiting.empty());
    EXPECT_EQ(waiting.back().url, fmt::format("/{}", kWriters - 1));
    ASSERT_GE(waiting.size(), 2U);
    EXPECT_EQ(waiting.front().url, "/player");
    EXPECT_TRUE(waiting.front().reply.wanted());
    EXPECT_TRUE(waiting.back().reply.wanted());
    EXPECT_FALSE(waiting.back().request.expired());
    EXPECT_FALSE(waiting[1].reply.wanted());
    // What the dropped one sent is freed with it, once it has closed, though its answer is still awaited.
    for (int wait = 0; wait < 100 && !waiting[1].request.expired(); ++wait) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(waiting[1].request.expired());
  }
  coming.Send("67890");
  for (int wait = 0; wait < 500; ++wait, std::this_thread::sleep_for(10ms)) {
    const std::scoped_lock lock(mutex);
    if (waiting.back().url == "/coming") break;
  }
  {
    const std::scoped_lock lock(mutex);
    for (const auto& each : waiting) each.reply.send({.status = 204});
  }
  std::vector<int> statuses;
  for (const auto& writer : writers) statuses.push_back(writer->Status());
  EXPECT_EQ(player.Status(), 204);
  EXPECT_EQ(coming.Status(), 204);
  EXPECT_EQ(statuses.front(), 0);
  EXPECT_EQ(statuses.back(), 204);
  EXPECT_GE(std::ranges::count(statuses, 204), 40);
  EXPECT_LE(std::ranges::count(statuses, 204), 64);
}

TEST(HttpHostTest, DropsAClientThatDribblesPastTheDeadline) {
  const HttpHost host([](const HttpRequest&) { return HttpResponse{.status = 204}; }, "127.0.0.1", 0, 500ms);
  Client dribbler(host.Port());
  const auto start = SteadyClock::now();
  while (dribbler.Send("G") && SteadyClock::now() - start < 3s) std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(dribbler.Closed());
  EXPECT_LT(SteadyClock::now() - start, 2500ms);

  Client player(host.Port());
  ASSERT_TRUE(player.Send("GET /ping HTTP/1.1\r\nHost: local\r\n\r\n"));
  EXPECT_EQ(player.Status(), 204);
}

TEST(HttpHostTest, DropsAClientThatTakesAnAnswerTooSlowlyButLetsADownloadTakeItsTime) {
  const TempFolder folder;
  const std::string large(32 << 20, 'x');
  ASSERT_TRUE(WriteFile(folder.Root() / "large.bin", large));
  const HttpHost host(
      [&](const HttpRequest& request) {
        if (request.url == "/file") return HttpResponse{.status = 200, .body_file = folder.Root() / "large.bin"};
        return HttpResponse{.status = 200, .body = large};
      },
      "127.0.0.1", 0, 500ms);
  for (const auto& [target, whole] : {std::pair{"/memory", false}, std::pair{"/file", true}}) {
    SCOPED_TRACE(target);
    Client reader(host.Port(), "127.0.0.1", 16 << 10);
    ASSERT_TRUE(reader.Send(fmt::format("GET {} HTTP/1.1\r\nHost: local\r\n\r\n", target)));
    EXPECT_EQ(reader.Take(1500ms, large.size() + 1'000) > large.size(), whole);
  }
}

}  // namespace
}  // namespace tidemates::server
