#include "server/http_host.h"

#include <httplib.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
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

// A request is handed to a thread once it has come whole, so that a slow client holds up nobody else; beyond this many
// requests at once they wait in turn.
constexpr size_t kMaxWorkers = 512;
// Of the open connections, from one address: a game keeps a few open, and one caller should not take them all. A
// connection past this is closed unread.
constexpr size_t kMaxPerAddress = 64;
// Of the connections whose next request has not come whole, from all addresses, and of what they have sent: past
// either, the one that has waited longest is dropped. A player's request comes at once, so it is never the one. Half
// the files that the process may open, when that is fewer, so that a new connection can always be accepted.
constexpr size_t kMaxWaiting = 8'192;
constexpr size_t kMaxWaitingBytes = 256 << 20;
constexpr auto kIdleWorkerLife = std::chrono::seconds(10);
constexpr size_t kMaxHeadBytes = 64 << 10;  // The request line and the headers.
constexpr size_t kReceiveBytes = 16 << 10;
// After a refusal, what the client is still sending is read and dropped for a moment, so that it sees the answer
// instead of a reset connection.
constexpr auto kLingerTime = std::chrono::seconds(1);
constexpr size_t kFileBlockBytes = 256 << 10;

// What a head declares of the body that follows it, when it may be awaited before a thread serves the request: not
// when the client waits to be told to send it, nor when the thread will refuse it from the head alone.
size_t AwaitedBody(std::string_view head) {
  const auto is = [](std::string_view line, std::string_view name) {
    return line.size() > name.size() && line[name.size()] == ':' &&
           std::ranges::equal(line.substr(0, name.size()), name,
                              [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  };
  size_t length = 0;
  for (size_t start = head.find("\r\n"); start != std::string_view::npos && start + 2 < head.size();) {
    const size_t end = head.find("\r\n", start + 2);
    const std::string_view line = head.substr(start + 2, end - start - 2);
    start = end;
    if (is(line, "expect") || is(line, "transfer-encoding")) return 0;
    if (!is(line, "content-length")) continue;
    std::string_view value = line.substr(sizeof "content-length");
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    size_t given = 0;
    const auto [last, error] = std::from_chars(value.data(), value.data() + value.size(), given);
    if (error != std::errc() || last != value.data() + value.size() || given > kMaxBodyBytes) return 0;
    length = given;
  }
  return length;
}

// Whether what a connection has received holds its next request, as far as it may be awaited without a thread.
enum class Arrival { kPartial, kWhole, kTooLong };

// One connection to a client, read through a buffer of its own. A request must arrive whole before its deadline and
// may not be longer than its head limit and the body that the head declared: else the connection is cut.
class Connection final : public httplib::Stream {
 public:
  Connection(int socket, std::chrono::milliseconds request_deadline, std::chrono::seconds read_timeout,
             std::chrono::seconds write_timeout, std::function<void()> on_close)
      : socket_(socket),
        request_deadline_(request_deadline),
        read_timeout_(read_timeout),
        write_timeout_(write_timeout),
        on_close_(std::move(on_close)) {}
  ~Connection() override {
    if (!keep_ && !cut_) Linger();
    shutdown(socket_, SHUT_RDWR);
    close(socket_);
    on_close_();
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Before the next request: nothing of it is known yet, though some may have come with the last one.
  void AwaitRequest() {
    head_bytes_ = 0;
    body_bytes_ = 0;
    scanned_ = 0;
    first_byte_ = Waiting() > 0 ? SteadyClock::now() : SteadyClock::time_point::max();
  }
  // Takes what the client has sent without waiting; false once the client has gone.
  bool Gather() {
    for (size_t taken = 0; taken < kMaxHeadBytes;) {
      const ssize_t received = Receive(MSG_DONTWAIT);
      if (received == 0) return false;
      if (received < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
      if (first_byte_ == SteadyClock::time_point::max()) first_byte_ = SteadyClock::now();
      taken += static_cast<size_t>(received);
    }
    return true;
  }
  Arrival Arrived() {
    const std::string_view waiting = std::string_view(buffer_).substr(begin_);
    if (head_bytes_ == 0) {
      const size_t end = waiting.find("\r\n\r\n", scanned_ < 3 ? 0 : scanned_ - 3);
      if (end == std::string_view::npos) {
        scanned_ = waiting.size();
        return waiting.size() > kMaxHeadBytes ? Arrival::kTooLong : Arrival::kPartial;
      }
      head_bytes_ = end + 4;
      body_bytes_ = AwaitedBody(waiting.substr(0, head_bytes_));
    }
    return waiting.size() >= head_bytes_ + body_bytes_ ? Arrival::kWhole : Arrival::kPartial;
  }
  // Received and not yet read.
  size_t Waiting() const { return buffer_.size() - begin_; }
  // When the request under way must have come whole; before its first byte, none.
  SteadyClock::time_point RequestDeadline() const {
    return first_byte_ == SteadyClock::time_point::max() ? first_byte_ : first_byte_ + request_deadline_;
  }
  int Socket() const { return socket_; }

  void StartRequest() {
    deadline_ = RequestDeadline();
    answer_deadline_ = SteadyClock::time_point::max();
    deferring_ = false;
    delivered_ = 0;
    allowed_ = kMaxHeadBytes;
  }
  // The head has been read; `bytes` of body follow.
  void ExpectBody(size_t bytes) { allowed_ = delivered_ + bytes; }
  // The rest of the request will not be read, so the connection ends with the answer.
  void EndAfterAnswer() { keep_ = false; }
  // The answer is held in memory until it is sent, so a client must take it within the deadline too; what the socket
  // does not take at once waits with the connection, not on a thread. A file goes a block at a time, as slowly as the
  // client reads.
  void AnswerFromMemory() {
    answer_deadline_ = SteadyClock::now() + request_deadline_;
    deferring_ = true;
  }
  bool Continues() const { return keep_ && !cut_; }
  // Of the answer, what the socket has not taken yet.
  size_t Unsent() const { return outgoing_.size() - sent_; }
  SteadyClock::time_point AnswerDeadline() const { return answer_deadline_; }
  // Sends what the socket takes of the rest of the answer without waiting; false once the client has gone.
  bool Flush() {
    while (Unsent() > 0) {
      const ssize_t sent = send(socket_, outgoing_.data() + sent_, Unsent(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
      sent_ += static_cast<size_t>(sent);
    }
    std::string().swap(outgoing_);
    sent_ = 0;
    return true;
  }

  bool is_readable() const override { return Waiting() > 0 || Ready(POLLIN, ReadLimit()); }
  bool is_writable() const override {
    if (deferring_) return SteadyClock::now() < answer_deadline_;
    const auto now = SteadyClock::now();
    return now < answer_deadline_ && Ready(POLLOUT, std::min(answer_deadline_, now + write_timeout_));
  }

  ssize_t read(char* data, size_t size) override {
    if (delivered_ >= allowed_) return Cut();
    if (Waiting() == 0) {
      if (SteadyClock::now() >= deadline_ || !Ready(POLLIN, ReadLimit())) return Cut();
      const ssize_t received = Receive(0);
      if (received <= 0) return received;
    }
    const size_t count = std::min({size, Waiting(), allowed_ - delivered_});
    std::memcpy(data, buffer_.data() + begin_, count);
    begin_ += count;
    delivered_ += count;
    return static_cast<ssize_t>(count);
  }

  // Sends what the socket takes at once, so that no send outlasts the deadline.
  ssize_t write(const char* data, size_t size) override {
    if (deferring_) {
      std::string_view rest(data, size);
      if (Unsent() == 0) {
        const ssize_t sent = send(socket_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return sent;
        rest.remove_prefix(static_cast<size_t>(std::max<ssize_t>(sent, 0)));
      }
      outgoing_.append(rest);
      return static_cast<ssize_t>(size);
    }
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
  // Appends up to a block of what has come to the buffer.
  ssize_t Receive(int flags) {
    if (begin_ == buffer_.size()) {
      buffer_.clear();
      begin_ = 0;
    } else if (begin_ >= kReceiveBytes) {
      buffer_.erase(0, begin_);
      begin_ = 0;
    }
    const size_t had = buffer_.size();
    buffer_.resize(had + kReceiveBytes);
    const ssize_t received = recv(socket_, buffer_.data() + had, kReceiveBytes, flags);
    buffer_.resize(had + static_cast<size_t>(std::max<ssize_t>(received, 0)));
    return received;
  }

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
    std::array<char, kReceiveBytes> dropping{};
    for (size_t dropped = 0; dropped < kMaxBodyBytes && Ready(POLLIN, until);) {
      const ssize_t received = recv(socket_, dropping.data(), dropping.size(), 0);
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
  std::function<void()> on_close_;
  SteadyClock::time_point first_byte_ = SteadyClock::time_point::max();  // Of the request under way.
  size_t head_bytes_ = 0;  // Of the request under way, once its head has come whole.
  size_t body_bytes_ = 0;
  size_t scanned_ = 0;  // Of what has come, for the end of the head.
  SteadyClock::time_point deadline_ = SteadyClock::time_point::max();
  SteadyClock::time_point answer_deadline_ = SteadyClock::time_point::max();
  size_t delivered_ = 0;  // Of this request.
  size_t allowed_ = kMaxHeadBytes;
  bool keep_ = true;
  bool cut_ = false;
  std::string buffer_;
  size_t begin_ = 0;        // Of what is yet to be read.
  bool deferring_ = false;  // Of the answer under way.
  std::string outgoing_;
  size_t sent_ = 0;  // Of `outgoing_`.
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

// Starts a thread for a request that finds none idle; a thread idle for a while ends.
class Workers {
 public:
  void Enqueue(std::function<void()> job) {
    const std::scoped_lock lock(mutex_);
    jobs_.push_back(std::move(job));
    if (jobs_.size() > idle_ && threads_ < kMaxWorkers) {
      ++threads_;
      std::thread(&Workers::Work, this).detach();
    } else {
      wake_.notify_one();
    }
  }

  // Returns once every request under way has been answered.
  void Stop() {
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

// Holds the connections whose next request has not come whole, with no thread for any: one thread watches them all and
// hands each request on once it has come.
class Waiting {
 public:
  explicit Waiting(std::function<void(std::unique_ptr<Connection>)> ready)
      : ready_(std::move(ready)),
        most_(MostWaiting()),
        poller_(epoll_create1(EPOLL_CLOEXEC)),
        wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (poller_ < 0 || wake_ < 0) throw std::runtime_error("cannot watch connections");
    epoll_event event{.events = EPOLLIN, .data = {.fd = wake_}};
    epoll_ctl(poller_, EPOLL_CTL_ADD, wake_, &event);
    watcher_ = std::jthread([this](const std::stop_token& stop) { Watch(stop); });
  }
  ~Waiting() {
    Stop();
    close(poller_);
    close(wake_);
  }
  Waiting(const Waiting&) = delete;
  Waiting& operator=(const Waiting&) = delete;

  // The connection sends the rest of its answer, if any, and then waits for its next request, idle for at most `idle`
  // before its first byte, or ends. Safe from any thread.
  void Add(std::unique_ptr<Connection> connection, std::chrono::seconds idle, bool ends = false) {
    connection->AwaitRequest();
    {
      const std::scoped_lock lock(mutex_);
      if (stopped_) return;
      arriving_.push_back({.connection = std::move(connection), .idle = idle, .ends = ends});
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
  }

  // Closes every connection that waits; those added later are closed at once.
  void Stop() {
    {
      const std::scoped_lock lock(mutex_);
      stopped_ = true;
    }
    watcher_.request_stop();
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
    if (watcher_.joinable()) watcher_.join();
    waiting_.clear();
    arriving_.clear();
  }

 private:
  struct Entry {
    std::unique_ptr<Connection> connection;
    std::chrono::seconds idle{};
    bool ends = false;                                               // Once its answer is sent.
    SteadyClock::time_point idle_until = SteadyClock::now() + idle;  // Until its first byte, once its answer is sent.
    SteadyClock::time_point since = SteadyClock::now();
    size_t bytes = 0;  // Counted against kMaxWaitingBytes.
  };

  size_t Held(const Connection& connection) { return connection.Waiting() + connection.Unsent(); }

  void Watch(const std::stop_token& stop) {
    std::array<epoll_event, 256> events{};
    auto sweep = SteadyClock::now();
    while (!stop.stop_requested()) {
      const int count = epoll_wait(poller_, events.data(), events.size(), 100);
      for (int at = 0; at < count; ++at) {
        if (events[at].data.fd == wake_) {
          TakeArrivals();
        } else if (const auto found = waiting_.find(events[at].data.fd); found != waiting_.end()) {
          if (found->second.connection->Unsent() > 0) {
            Send(found);
          } else {
            Receive(found);
          }
        }
      }
      if (const auto now = SteadyClock::now(); now >= sweep) {
        std::erase_if(waiting_, [&](auto& entry) {
          const Connection& connection = *entry.second.connection;
          const auto deadline = connection.Unsent() > 0 ? connection.AnswerDeadline() : connection.RequestDeadline();
          const bool late = now >= (deadline == SteadyClock::time_point::max() ? entry.second.idle_until : deadline);
          if (late) bytes_ -= entry.second.bytes;
          return late;
        });
        sweep = now + std::chrono::milliseconds(100);
      }
    }
  }

  void TakeArrivals() {
    uint64_t ignored = 0;
    [[maybe_unused]] const ssize_t read_count = read(wake_, &ignored, sizeof ignored);
    std::vector<Entry> arrived;
    {
      const std::scoped_lock lock(mutex_);
      arrived.swap(arriving_);
    }
    for (Entry& entry : arrived) Place(std::move(entry));
  }

  // Watches a connection that is not watched yet, for the room to send the rest of its answer or for its next request.
  void Place(Entry entry) {
    Connection& connection = *entry.connection;
    if (!connection.Flush()) return;
    const bool sending = connection.Unsent() > 0;
    if (!sending) {
      if (entry.ends) return;
      if (connection.Arrived() == Arrival::kWhole) {  // It came with the last one.
        ready_(std::move(entry.connection));
        return;
      }
    }
    while (waiting_.size() >= most_) DropOldest();
    epoll_event event{.events = sending ? EPOLLOUT : EPOLLIN, .data = {.fd = connection.Socket()}};
    if (epoll_ctl(poller_, EPOLL_CTL_ADD, connection.Socket(), &event) != 0) return;
    entry.bytes = Held(connection);
    bytes_ += entry.bytes;
    waiting_.emplace(connection.Socket(), std::move(entry));
    while (bytes_ > kMaxWaitingBytes) DropOldest();
  }

  void Send(std::unordered_map<int, Entry>::iterator found) {
    Entry& entry = found->second;
    const bool open = entry.connection->Flush();
    bytes_ -= entry.bytes;
    entry.bytes = Held(*entry.connection);
    bytes_ += entry.bytes;
    if (open && entry.connection->Unsent() > 0) return;
    epoll_ctl(poller_, EPOLL_CTL_DEL, found->first, nullptr);
    bytes_ -= entry.bytes;
    Entry sent = std::move(entry);
    waiting_.erase(found);
    if (!open) return;
    sent.idle_until = SteadyClock::now() + sent.idle;
    Place(std::move(sent));
  }

  void Receive(std::unordered_map<int, Entry>::iterator found) {
    Entry& entry = found->second;
    const bool open = entry.connection->Gather();
    const Arrival arrival = entry.connection->Arrived();
    bytes_ -= entry.bytes;
    entry.bytes = Held(*entry.connection);
    bytes_ += entry.bytes;
    if (!open || arrival != Arrival::kPartial) {
      epoll_ctl(poller_, EPOLL_CTL_DEL, found->first, nullptr);
      bytes_ -= entry.bytes;
      std::unique_ptr<Connection> connection = std::move(entry.connection);
      waiting_.erase(found);
      if (open && arrival == Arrival::kWhole) ready_(std::move(connection));
      return;
    }
    while (bytes_ > kMaxWaitingBytes) DropOldest();
  }

  void DropOldest() {
    const auto oldest = std::ranges::min_element(waiting_, {}, [](const auto& entry) { return entry.second.since; });
    bytes_ -= oldest->second.bytes;
    waiting_.erase(oldest);
  }

  // Raises the number of files that the process may open as far as it may.
  static size_t MostWaiting() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return kMaxWaiting;
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    getrlimit(RLIMIT_NOFILE, &files);
    return std::clamp<size_t>(files.rlim_cur / 2, 1, kMaxWaiting);
  }

  std::function<void(std::unique_ptr<Connection>)> ready_;
  size_t most_;
  int poller_;
  int wake_;
  std::mutex mutex_;  // Guards the two that follow.
  std::vector<Entry> arriving_;
  bool stopped_ = false;
  std::unordered_map<int, Entry> waiting_;  // By socket; the watcher's alone.
  size_t bytes_ = 0;
  std::jthread watcher_;
};

// Runs what the library hands it at once, on the thread that accepts: a new connection only joins those that wait.
class AtOnce final : public httplib::TaskQueue {
 public:
  explicit AtOnce(std::function<void()> on_shutdown) : on_shutdown_(std::move(on_shutdown)) {}
  void enqueue(std::function<void()> job) override { job(); }
  void shutdown() override { on_shutdown_(); }

 private:
  std::function<void()> on_shutdown_;
};

// The library's server, reading each connection through a Connection.
class GuardedServer final : public httplib::Server {
 public:
  explicit GuardedServer(std::chrono::milliseconds request_deadline) : request_deadline_(request_deadline) {
    new_task_queue = [this] { return new AtOnce([this] { Drain(); }); };
  }
  ~GuardedServer() override { Drain(); }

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
    waiting_.Add(
        std::make_unique<Connection>(socket, request_deadline_, std::chrono::seconds(read_timeout_sec_),
                                     std::chrono::seconds(write_timeout_sec_), [this, peer] { peers_.Release(peer); }),
        Idle());
    return true;
  }

  // On a worker, once the request has come: answers it, and the connection waits for the next one unless it ends.
  void Serve(std::unique_ptr<Connection> connection) {
    serving = connection.get();
    connection->StartRequest();
    bool closed = false;
    const bool served = process_request(*connection, /*close_connection=*/svr_sock_ == INVALID_SOCKET, closed, nullptr);
    serving = nullptr;
    const bool continues = served && !closed && connection->Continues();
    if (continues || (served && connection->Unsent() > 0)) waiting_.Add(std::move(connection), Idle(), !continues);
  }

  std::chrono::seconds Idle() const { return std::chrono::seconds(keep_alive_timeout_sec_); }

  // Stops watching and lets the requests under way end; later calls do nothing.
  void Drain() {
    waiting_.Stop();
    workers_.Stop();
  }

  std::chrono::milliseconds request_deadline_;
  Peers peers_;  // Outlives the connections.
  Workers workers_;
  Waiting waiting_{[this](std::unique_ptr<Connection> connection) {
    // A job is copied, so it holds the connection through a shared holder.
    const auto held = std::make_shared<std::unique_ptr<Connection>>(std::move(connection));
    workers_.Enqueue([this, held] { Serve(std::move(*held)); });
  }};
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
