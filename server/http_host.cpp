#include "server/http_host.h"

#include <httplib.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <unordered_map>

#include "server/api.h"

namespace tidemates::server {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Each open connection has a thread, so that a slow one holds up nobody else; beyond this many they wait in turn.
constexpr size_t kMaxWorkers = 512;
// Of those, from one address: a game keeps a few open, and one caller should not take them all. A connection past
// this is closed unread.
constexpr size_t kMaxPerAddress = 64;
constexpr auto kIdleWorkerLife = std::chrono::seconds(10);
constexpr size_t kMaxHeadBytes = 64 << 10;  // The request line and the headers.
// After a refusal, what the client is still sending is read and dropped for a moment, so that it sees the answer
// instead of a reset connection.
constexpr auto kLingerTime = std::chrono::seconds(1);
constexpr size_t kFileBlockBytes = 256 << 10;

// One connection to a client, read through a buffer of its own. A request must arrive whole before its deadline and
// may not be longer than its head limit and the body that the head declared: else the connection is cut.
class Connection final : public httplib::Stream {
 public:
  Connection(int socket, std::chrono::milliseconds request_deadline, std::chrono::seconds read_timeout,
             std::chrono::seconds write_timeout)
      : socket_(socket),
        request_deadline_(request_deadline),
        read_timeout_(read_timeout),
        write_timeout_(write_timeout) {}
  ~Connection() override {
    if (!keep_ && !cut_) Linger();
    shutdown(socket_, SHUT_RDWR);
    close(socket_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Waits up to `idle` for the next request.
  bool AwaitRequest(std::chrono::seconds idle) const {
    return begin_ < end_ || Ready(POLLIN, SteadyClock::now() + idle);
  }
  void StartRequest() {
    deadline_ = SteadyClock::now() + request_deadline_;
    answer_deadline_ = SteadyClock::time_point::max();
    delivered_ = 0;
    allowed_ = kMaxHeadBytes;
  }
  // The head has been read; `bytes` of body follow.
  void ExpectBody(size_t bytes) { allowed_ = delivered_ + bytes; }
  // The rest of the request will not be read, so the connection ends with the answer.
  void EndAfterAnswer() { keep_ = false; }
  // The answer is held in memory until it is sent, so a client must take it within the deadline too. A file goes a
  // block at a time, as slowly as the client reads.
  void AnswerFromMemory() { answer_deadline_ = SteadyClock::now() + request_deadline_; }
  bool Continues() const { return keep_ && !cut_; }

  bool is_readable() const override { return begin_ < end_ || Ready(POLLIN, ReadLimit()); }
  bool is_writable() const override {
    const auto now = SteadyClock::now();
    return now < answer_deadline_ && Ready(POLLOUT, std::min(answer_deadline_, now + write_timeout_));
  }

  ssize_t read(char* data, size_t size) override {
    if (delivered_ >= allowed_) return Cut();
    if (begin_ == end_) {
      if (SteadyClock::now() >= deadline_ || !Ready(POLLIN, ReadLimit())) return Cut();
      const ssize_t received = recv(socket_, buffer_.data(), buffer_.size(), 0);
      if (received <= 0) return received;
      begin_ = 0;
      end_ = static_cast<size_t>(received);
    }
    const size_t count = std::min({size, end_ - begin_, allowed_ - delivered_});
    std::memcpy(data, buffer_.data() + begin_, count);
    begin_ += count;
    delivered_ += count;
    return static_cast<ssize_t>(count);
  }

  // Sends what the socket takes at once, so that no send outlasts the deadline.
  ssize_t write(const char* data, size_t size) override {
    while (is_writable()) {
      const ssize_t sent = send(socket_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return sent;
    }
    return -1;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(getpeername, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Address(getsockname, ip, port); }
  socket_t socket() const override { return socket_; }

 private:
  ssize_t Cut() {
    cut_ = true;
    return -1;
  }

  SteadyClock::time_point ReadLimit() const { return std::min(deadline_, SteadyClock::now() + read_timeout_); }

  bool Ready(short events, SteadyClock::time_point until) const {
    for (;;) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - SteadyClock::now());
      pollfd watched{.fd = socket_, .events = events};
      const int result = poll(&watched, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
      if (result >= 0 || errno != EINTR) return result > 0;
    }
  }

  void Linger() {
    shutdown(socket_, SHUT_WR);
    const auto until = SteadyClock::now() + kLingerTime;
    for (size_t dropped = 0; dropped < kMaxBodyBytes && Ready(POLLIN, until);) {
      const ssize_t received = recv(socket_, buffer_.data(), buffer_.size(), 0);
      if (received <= 0) return;
      dropped += static_cast<size_t>(received);
    }
  }

  void Address(int (*get)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (get(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
    std::array<char, NI_MAXHOST> host{};
    std::array<char, NI_MAXSERV> service{};
    if (getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host.data(), host.size(), service.data(),
                    service.size(), NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
      ip = host.data();
      port = std::atoi(service.data());
    }
  }

  int socket_;
  std::chrono::milliseconds request_deadline_;
  std::chrono::seconds read_timeout_;
  std::chrono::seconds write_timeout_;
  SteadyClock::time_point deadline_ = SteadyClock::time_point::max();
  SteadyClock::time_point answer_deadline_ = SteadyClock::time_point::max();
  size_t delivered_ = 0;  // Of this request.
  size_t allowed_ = kMaxHeadBytes;
  bool keep_ = true;
  bool cut_ = false;
  std::array<char, 16 << 10> buffer_{};
  size_t begin_ = 0;
  size_t end_ = 0;
};

// The connection that this thread serves: the handlers learn of a request only its head.
thread_local Connection* serving = nullptr;

// The address that a connection comes from, without its port, as bytes.
std::string PeerOf(int socket) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
  if (address.ss_family == AF_INET) {
    const auto& peer = reinterpret_cast<const sockaddr_in&>(address).sin_addr;
    return {reinterpret_cast<const char*>(&peer), sizeof peer};
  }
  if (address.ss_family == AF_INET6) {
    const auto& peer = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
    return {reinterpret_cast<const char*>(&peer), sizeof peer};
  }
  return {};
}

// Counts the open connections of each address.
class Peers {
 public:
  // Whether `peer` may open one more.
  bool Admit(const std::string& peer) {
    const std::scoped_lock lock(mutex_);
    size_t& open = open_[peer];
    if (open >= kMaxPerAddress) return false;
    ++open;
    return true;
  }
  void Release(const std::string& peer) {
    const std::scoped_lock lock(mutex_);
    if (--open_.at(peer) == 0) open_.erase(peer);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, size_t> open_;
};

// The library's server, reading each connection through a Connection.
class GuardedServer final : public httplib::Server {
 public:
  explicit GuardedServer(std::chrono::milliseconds request_deadline) : request_deadline_(request_deadline) {}

  // The library listens with room for 5 waiting connections, so that a burst of clients would wait for the second try
  // of their connection.
  void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }

 private:
  bool process_and_close_socket(socket_t socket) override {
    const std::string peer = PeerOf(socket);
    if (!peers_.Admit(peer)) {
      close(socket);
      return false;
    }
    const bool served = Serve(socket);
    peers_.Release(peer);
    return served;
  }

  bool Serve(socket_t socket) {
    Connection connection(socket, request_deadline_, std::chrono::seconds(read_timeout_sec_),
                          std::chrono::seconds(write_timeout_sec_));
    serving = &connection;
    bool served = true;
    for (size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET &&
                                              connection.AwaitRequest(std::chrono::seconds(keep_alive_timeout_sec_));
         --left) {
      connection.StartRequest();
      bool closed = false;
      served = process_request(connection, left == 1, closed, nullptr);
      if (!served || closed || !connection.Continues()) break;
    }
    serving = nullptr;
    return served;
  }

  std::chrono::milliseconds request_deadline_;
  Peers peers_;
};

// Starts a thread for a connection that finds none idle; a thread idle for a while ends.
class Workers final : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> job) override {
    const std::scoped_lock lock(mutex_);
    jobs_.push_back(std::move(job));
    if (jobs_.size() > idle_ && threads_ < kMaxWorkers) {
      ++threads_;
      std::thread(&Workers::Work, this).detach();
    } else {
      wake_.notify_one();
    }
  }

  void shutdown() override {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
    gone_.wait(lock, [this] { return threads_ == 0; });
  }

 private:
  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idle_;
      const bool woken = wake_.wait_for(lock, kIdleWorkerLife, [this] { return !jobs_.empty() || stopping_; });
      --idle_;
      if (jobs_.empty()) {
        if (!woken || stopping_) break;
        continue;
      }
      const std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
    --threads_;
    gone_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable gone_;
  std::deque<std::function<void()>> jobs_;
  size_t idle_ = 0;
  size_t threads_ = 0;
  bool stopping_ = false;
};

bool TakesBody(std::string_view method) {
  return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

// A block at a time, so that many downloads at once cost no memory.
void SendFile(const HttpResponse& response, httplib::Response& out) {
  const auto stream = std::make_shared<std::ifstream>(response.body_file, std::ios::binary);
  const size_t size = file_size(response.body_file);
  if (size == 0) return;
  out.set_content_provider(size, response.content_type, [stream](size_t, size_t left, httplib::DataSink& sink) {
    std::string block(std::min(left, kFileBlockBytes), '\0');
    return stream->read(block.data(), std::ssize(block)) && sink.write(block.data(), block.size());
  });
}

void Answer(const HttpHandler& handler, const httplib::Request& in, std::string body, httplib::Response& out) {
  HttpResponse response = handler({.method = in.method,
                                   .url = in.target,
                                   .headers = {in.headers.begin(), in.headers.end()},
                                   .body = std::move(body)});
  out.status = response.status;
  out.body = std::move(response.body);
  for (const auto& [name, value] : response.headers) out.set_header(name, value);
  out.set_header("X-Content-Type-Options", "nosniff");
  if (!response.body_file.empty()) {
    SendFile(response, out);
    return;
  }
  if (!response.content_type.empty()) out.set_header("Content-Type", response.content_type);
  if (serving) serving->AnswerFromMemory();
}

void Refuse(httplib::Response& out, int status, const char* reason) {
  out.status = status;
  out.set_content(Json{{"error", {{"code", status}, {"message", reason}}}}.dump(), "application/json");
}

// Refuses, from its head alone, a request whose body is too large, has no plain length, or comes with a method that
// takes none; the body is then never read. Else gives the body's length.
std::optional<size_t> BodyLength(const httplib::Request& in, httplib::Response& out) {
  const auto refuse = [&out](int status, const char* reason) {
    Refuse(out, status, reason);
    out.set_header("Connection", "close");
    if (serving) serving->EndAfterAnswer();
    return std::nullopt;
  };
  if (in.has_header("Transfer-Encoding") || in.has_header("Content-Encoding") || in.is_multipart_form_data()) {
    return refuse(415, "Send a plain body with a Content-Length");
  }
  std::optional<size_t> length;
  const auto [first, last] = in.headers.equal_range("Content-Length");
  for (const auto& [name, value] : std::ranges::subrange(first, last)) {
    size_t given = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), given);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || (length && *length != given)) {
      return refuse(400, "Malformed Content-Length");
    }
    length = given;
  }
  if (length > kMaxBodyBytes) return refuse(413, "The body is too large");
  if (length > 0 && !TakesBody(in.method)) return refuse(400, "This method takes no body");
  return length.value_or(0);
}

}  // namespace

HttpHost::HttpHost(HttpHandler handler, const std::string& address, int port,
                   std::chrono::milliseconds request_deadline)
    : server_(std::make_unique<GuardedServer>(request_deadline)) {
  // Requests are routed here, ahead of the library, which would read a chunked or compressed body without a limit.
  server_->set_pre_routing_handler([handler](const httplib::Request& in, httplib::Response& out) {
    // Ranges are ignored: the library would build a copy of the body for each of thousands.
    const_cast<httplib::Request&>(in).ranges.clear();
    const std::optional<size_t> length = BodyLength(in, out);
    if (!length) return httplib::Server::HandlerResponse::Handled;
    if (*length > 0) {
      if (serving) serving->ExpectBody(*length);
      return httplib::Server::HandlerResponse::Unhandled;
    }
    Answer(handler, in, "", out);
    return httplib::Server::HandlerResponse::Handled;
  });
  // A client that waits to be told to send its body is refused as one that sends it at once.
  server_->set_expect_100_continue_handler(
      [](const httplib::Request& in, httplib::Response& out) { return BodyLength(in, out) ? 100 : out.status; });
  const auto with_body = [handler](const httplib::Request& in, httplib::Response& out) {
    Answer(handler, in, in.body, out);
  };
  server_->Post(".*", with_body).Put(".*", with_body).Patch(".*", with_body).Delete(".*", with_body);
  server_->set_error_handler([](const httplib::Request&, httplib::Response& out) {
    if (out.body.empty()) Refuse(out, out.status, out.status == 413 ? "The body is too large" : "Malformed request");
  });
  server_->set_payload_max_length(kMaxBodyBytes);
  server_->set_tcp_nodelay(true);
  server_->set_keep_alive_timeout(1);
  server_->new_task_queue = [] { return new Workers(); };
  // The library's default would let a second server share the port unnoticed.
  server_->set_socket_options([](int socket) {
    const int on = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  });

  port_ = port == 0 ? server_->bind_to_any_port(address) : server_->bind_to_port(address, port) ? port : -1;
  if (port_ < 0) throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port));
  static_cast<GuardedServer&>(*server_).WidenBacklog();
  listener_ = std::jthread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::yield();  // A stop before this point would be lost.
}

HttpHost::~HttpHost() { server_->stop(); }

}  // namespace tidemates::server
