#include "server/http_host.h"

#include <sys/resource.h>

#include <algorithm>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/json.h"
#include "server/api.h"
#include "server/turns.h"

namespace tidemates::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;
using ErrorCode = boost::system::error_code;
using namespace std::chrono_literals;

// Reading and sending are quick, whatever the number of clients: a slow client costs a few kB, never a thread.
constexpr int kThreads = 2;
// Of the open connections, from one address: a game keeps a few open, and one caller should not take them all. A
// connection past this is closed unread.
constexpr size_t kMaxPerAddress = 64;
// Of the open connections, and of what they hold in memory: what they sent that has not been answered yet, whole or
// not, and what they are to be sent. Past the most connections, the one that has waited longest is dropped, but a
// small request that has come whole and waits for its turn only after all others: it waits on the server, not on its
// client. Past the bytes, the connections that hold most go first, the one that has waited longest of those alike, and
// one that holds no more than a small request does only once no larger one is left: so a player's request, whole or
// coming at any pace, is never the one dropped for the large bodies of others. Half the files that the process may
// open, when that is fewer, so that a new connection can always be accepted.
constexpr size_t kMaxConnections = 8'192;
constexpr size_t kMaxHeldBytes = 256 << 20;
// What an open connection costs beside its buffers: its socket, parser, timer and strand.
constexpr size_t kConnectionBytes = 2 << 10;
constexpr auto kIdle = std::chrono::seconds(1);
constexpr size_t kMaxHeadBytes = 64 << 10;   // The request line and the headers.
constexpr size_t kMaxTargetBytes = 8 << 10;  // Of the request line's target; the game's longest are below 2 kB.
constexpr size_t kMaxFields = 100;
constexpr size_t kReceiveBytes = 16 << 10;
// What a connection holds with no more than its receive buffer: a request's head and a small body.
constexpr size_t kSmallHolding = kConnectionBytes + kMaxHeadBytes + kReceiveBytes;
// Holdings within this of each other are alike for the budget: a buffer's capacity varies by a few kB.
constexpr int kHoldingGrain = 16;  // 64 KiB, as a shift.
// After a refusal, or an answer that ends the connection, what the client is still sending is read and dropped for a
// moment, so that it sees the answer instead of a reset connection.
constexpr auto kLingerTime = std::chrono::seconds(1);
// A file goes as slowly as the client takes it; one that takes nothing for this long is dropped.
constexpr auto kFileStall = std::chrono::seconds(20);
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

bool TakesBody(std::string_view method) {
  return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

// The address that a connection comes from, without its port, as bytes.
std::string PeerOf(const tcp::socket& socket) {
  ErrorCode error;
  const asio::ip::address address = socket.remote_endpoint(error).address();
  if (error) return {};
  if (address.is_v4()) {
    const auto bytes = address.to_v4().to_bytes();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
  }
  const auto bytes = address.to_v6().to_bytes();
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

class Connection;

// Counts the open connections of each address, an IPv6 address with the others of its /64, as their turns go.
class Peers {
 public:
  // Whether `peer` may open one more.
  bool Admit(const std::string& peer) {
    const std::scoped_lock lock(mutex_);
    size_t& open = open_[AddressGroup(peer)];
    if (open >= kMaxPerAddress) return false;
    ++open;
    return true;
  }
  void Release(const std::string& peer) {
    const std::scoped_lock lock(mutex_);
    const std::string group = AddressGroup(peer);
    if (--open_.at(group) == 0) open_.erase(group);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, size_t> open_;
};

// The open connections, each with what it holds and since when it waits: for its next request or the rest of it, for
// its answer, or for the client to take it.
class Holdings {
 public:
  explicit Holdings(size_t most) : most_(most) {}

  // Past the most connections, the one that has waited longest is dropped first.
  void Join(const std::shared_ptr<Connection>& connection);
  // Whether the connection is still held: past the budget, those that hold most are dropped, which may be this one.
  // `turn` while its request is whole and waits for its answer.
  bool Hold(Connection& connection, size_t bytes, SteadyClock::time_point since, bool turn);
  void Leave(Connection& connection);

  struct Entry {
    std::weak_ptr<Connection> connection;
    size_t bytes = kConnectionBytes;
    SteadyClock::time_point since = SteadyClock::now();
    bool spared = false;  // A small request that waits for its turn.
  };

  // When the host stops.
  void DropAll();

 private:
  // With `mutex_` held; the connection is told once the lock is released, as it may end meanwhile.
  void DropOldest(std::vector<std::shared_ptr<Connection>>& dropped);
  void DropLargest(std::vector<std::shared_ptr<Connection>>& dropped);
  void Drop(Connection* connection, std::vector<std::shared_ptr<Connection>>& dropped);
  void Index(Connection* connection, const Entry& entry);
  void Unindex(Connection* connection, const Entry& entry);
  using Ages = std::set<std::pair<SteadyClock::time_point, Connection*>>;
  Ages& AgesOf(const Entry& entry) { return entry.spared ? spared_ : others_; }
  // The larger first, then the one that has waited longest.
  using Sizes = std::set<std::tuple<size_t, SteadyClock::time_point, Connection*>, std::greater<>>;
  static Sizes::value_type SizeOf(Connection* connection, const Entry& entry) {
    return {entry.bytes >> kHoldingGrain, SteadyClock::time_point::max() - entry.since.time_since_epoch(), connection};
  }

  size_t most_;
  std::mutex mutex_;
  std::unordered_map<Connection*, Entry> entries_;
  // Of the same, the one that waited longest first: those spared until the others are gone, and the others.
  Ages spared_;
  Ages others_;
  Sizes large_;  // Of the same, those that hold more than a small request does.
  size_t bytes_ = 0;
};

// Outlives the host's threads: a reply may come from any thread at any time, and goes nowhere once the host has gone.
struct Lifeline {
  std::mutex mutex;
  bool open = true;
};

struct Shared {
  HttpService service;
  std::chrono::milliseconds deadline;
  Peers peers;
  Holdings holdings;
  std::shared_ptr<Lifeline> lifeline = std::make_shared<Lifeline>();
};

// One connection to a client, on a strand of its own. It reads a request's head, judges it, reads its body, hands
// the whole request on, and sends the answer; then it waits for the next request, which may have come already.
class Connection final : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Shared& shared, tcp::socket socket, std::string peer)
      : shared_(shared), socket_(std::move(socket)), timer_(socket_.get_executor()), peer_(std::move(peer)) {}
  ~Connection() {
    shared_.holdings.Leave(*this);
    shared_.peers.Release(peer_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Start() {
    asio::dispatch(socket_.get_executor(), [self = shared_from_this()] { self->AwaitRequest(); });
  }

  // Closes it soon, on its own strand; from any thread. A request of it that waits is answered no more.
  void Drop() {
    dropped_ = true;
    asio::post(socket_.get_executor(), [self = shared_from_this()] { self->Close(); });
  }

 private:
  using Memory = http::response<http::string_body>;
  using File = http::response<http::file_body>;

  void AwaitRequest() {
    parser_.emplace();
    parser_->header_limit(kMaxHeadBytes);
    // Judged from the head, before a byte of the body is read. (The parser takes no limit as a limit of nothing.)
    parser_->body_limit(std::numeric_limits<uint64_t>::max());
    if (buffer_.size() > 0) {  // It came with the last one.
      BeginRequest();
      return;
    }
    buffer_.shrink_to_fit();
    since_ = SteadyClock::now();
    if (!Hold(0)) return;
    Expire(since_ + kIdle);
    socket_.async_wait(tcp::socket::wait_read, [self = shared_from_this()](const ErrorCode& error) {
      if (error) return self->Close();
      self->BeginRequest();
    });
  }

  void BeginRequest() {
    since_ = SteadyClock::now();
    Expire(since_ + shared_.deadline);
    ParseHead();
  }

  void ReadHead() {
    if (!Hold(buffer_.capacity())) return;
    const size_t room = std::min(kReceiveBytes, buffer_.max_size() - buffer_.size());
    socket_.async_read_some(buffer_.prepare(room),
                            [self = shared_from_this()](const ErrorCode& error, size_t received) {
                              self->buffer_.commit(received);
                              if (error) return self->Close();
                              self->ParseHead();
                            });
  }

  // The head must come whole in one buffer; the parser takes nothing of it before.
  void ParseHead() {
    ErrorCode error;
    buffer_.consume(parser_->put(buffer_.data(), error));
    if (error == http::error::need_more) {
      if (buffer_.size() >= buffer_.max_size()) return RefuseHead();
      return ReadHead();
    }
    if (error == http::error::header_limit) return RefuseHead();
    if (error) {
      return Refuse(400, error == http::error::bad_content_length ? "Malformed Content-Length" : "Malformed request");
    }
    if (parser_->is_header_done()) JudgeHead();
  }

  // A head too large to read: its request line alone, or with the headers. The parser takes the line once it is whole.
  void RefuseHead() {
    if (parser_->get().target().empty()) return Refuse(414, "The address is too long");
    Refuse(431, "The headers are too large");
  }

  // Refuses, from its head alone, a request whose body is too large, has no plain length, or comes with a method that
  // takes none; the body is then never read.
  void JudgeHead() {
    const auto& head = parser_->get();
    const std::string_view method = head.method_string();
    // A method is a token of capitals: "get" is no name for GET, and a part that took it for one would differ.
    if (std::ranges::any_of(method, [](char c) { return c >= 'a' && c <= 'z'; })) {
      return Refuse(400, "The method must be upper case");
    }
    if (head.version() >= 11 && head.count(http::field::host) != 1) {
      return Refuse(400, "An HTTP/1.1 request names one Host");
    }
    if (head.target().size() > kMaxTargetBytes) return Refuse(414, "The address is too long");
    if (static_cast<size_t>(std::distance(head.begin(), head.end())) > kMaxFields) {
      return Refuse(431, "The request has too many headers");
    }
    if (head.count(http::field::transfer_encoding) > 0 || head.count(http::field::content_encoding) > 0 ||
        head[http::field::content_type].starts_with("multipart/")) {
      return Refuse(415, "Send a plain body with a Content-Length");
    }
    const std::string_view given = head[http::field::content_length];
    if (head.count(http::field::content_length) > 1 || given.find(',') != std::string_view::npos) {
      return Refuse(400, "Malformed Content-Length");
    }
    const uint64_t length = parser_->content_length().value_or(0);
    if (length > kMaxBodyBytes) return Refuse(413, "The body is too large");
    if (length > 0 && !TakesBody(method)) return Refuse(400, "This method takes no body");
    const std::string_view expect = head[http::field::expect];
    if (!expect.empty() && !beast::iequals(expect, "100-continue")) {
      return Refuse(417, "Only 100-continue is understood");
    }
    // The body is counted whole from here on, before it comes.
    if (!Hold(buffer_.capacity() + length)) return;
    if (parser_->is_done()) return Hand();
    if (expect.empty()) return ReadBody();
    asio::async_write(socket_, asio::buffer(kContinue), [self = shared_from_this()](const ErrorCode& error, size_t) {
      if (error) return self->Close();
      self->ReadBody();
    });
  }

  void ReadBody() {
    http::async_read(socket_, buffer_, *parser_, [self = shared_from_this()](const ErrorCode& error, size_t) {
      if (error) return self->Close();
      self->Hand();
    });
  }

  // The request has come whole: the service answers it.
  void Hand() {
    auto message = parser_->release();
    parser_.reset();
    keep_ = message.keep_alive();
    version_ = message.version();
    head_ = message.method() == http::verb::head;
    auto request = std::make_shared<HttpRequest>(HttpRequest{.method = std::string(message.method_string()),
                                                             .url = std::string(message.target()),
                                                             .body = std::move(message.body())});
    for (const auto& field : message) request->headers.emplace_back(field.name_string(), field.value());
    request_ = request;
    if (!Hold(buffer_.capacity() + request->body.capacity(), /*turn=*/true)) return;
    // Until the answer is sent, nothing more is read, and the deadline waits for it. Nothing but the reply knows of
    // the connection meanwhile, and it holds it weakly, so the connection holds itself.
    timer_.cancel();
    waiting_self_ = shared_from_this();
    const std::weak_ptr<Connection> weak = weak_from_this();
    HttpReply reply{.send =
                        [weak, lifeline = shared_.lifeline](HttpResponse response) {
                          const std::scoped_lock lock(lifeline->mutex);
                          if (!lifeline->open) return;
                          const std::shared_ptr<Connection> connection = weak.lock();
                          if (!connection) return;
                          asio::post(connection->socket_.get_executor(),
                                     [connection, response = std::move(response)]() mutable {
                                       connection->Answer(std::move(response));
                                     });
                        },
                    .wanted =
                        [weak, lifeline = shared_.lifeline] {
                          const std::scoped_lock lock(lifeline->mutex);
                          if (!lifeline->open) return false;
                          const std::shared_ptr<Connection> connection = weak.lock();
                          return connection && !connection->dropped_;
                        }};
    shared_.service(request_, peer_, std::move(reply));
  }

  void Answer(HttpResponse response) {
    const std::shared_ptr<Connection> self = std::exchange(waiting_self_, nullptr);
    request_.reset();
    if (closed_) return;
    since_ = SteadyClock::now();
    if (!response.body_file.empty()) return SendFile(response);
    Memory& answer = memory_.emplace(static_cast<http::status>(response.status), version_);
    Describe(answer, response);
    if (!response.content_type.empty()) answer.set(http::field::content_type, response.content_type);
    answer.body() = std::move(response.body);
    answer.prepare_payload();
    // The answer to HEAD says the length of the body that GET would have, and sends none.
    if (head_) answer.body() = {};
    if (!Hold(buffer_.capacity() + answer.body().capacity())) return;
    // The answer is held in memory until it is sent, so a client must take it within the deadline too.
    Expire(since_ + shared_.deadline);
    http::async_write(socket_, answer, [self = shared_from_this()](const ErrorCode& error, size_t) {
      self->memory_.reset();
      if (error) return self->Close();
      self->Sent();
    });
  }

  // A block at a time, as slowly as the client reads, so that many downloads at once cost no memory.
  void SendFile(const HttpResponse& response) {
    http::file_body::value_type body;
    ErrorCode error;
    body.open(response.body_file.c_str(), beast::file_mode::scan, error);
    if (error) {
      HttpResponse missing{.status = 404, .content_type = "application/json"};
      missing.body = Json{{"error", {{"code", 404}, {"message", "No such file"}}}}.dump();
      return Answer(std::move(missing));
    }
    File& answer = file_.emplace(static_cast<http::status>(response.status), version_);
    Describe(answer, response);
    answer.set(http::field::content_type,
               response.content_type.empty() ? "application/octet-stream" : response.content_type);
    answer.body() = std::move(body);
    answer.prepare_payload();
    serializer_.emplace(answer);
    if (!Hold(buffer_.capacity())) return;
    SendBlock();
  }

  void SendBlock() {
    Expire(SteadyClock::now() + kFileStall);
    http::async_write_some(socket_, *serializer_, [self = shared_from_this()](const ErrorCode& error, size_t) {
      if (error) return self->Close();
      if (!self->serializer_->is_done()) return self->SendBlock();
      self->serializer_.reset();
      self->file_.reset();
      self->Sent();
    });
  }

  template <typename Message>
  void Describe(Message& answer, const HttpResponse& response) const {
    for (const auto& [name, value] : response.headers) answer.set(name, value);
    answer.set("X-Content-Type-Options", "nosniff");
    answer.keep_alive(keep_);
  }

  void Sent() {
    if (!keep_) return Linger();
    AwaitRequest();
  }

  void Refuse(int status, std::string_view reason) {
    keep_ = false;
    version_ = 11;
    Memory& answer = memory_.emplace(static_cast<http::status>(status), version_);
    answer.set(http::field::content_type, "application/json");
    answer.set(http::field::connection, "close");
    answer.body() = Json{{"error", {{"code", status}, {"message", reason}}}}.dump();
    answer.prepare_payload();
    if (parser_ && parser_->is_header_done() && parser_->get().method() == http::verb::head) answer.body() = {};
    Expire(SteadyClock::now() + shared_.deadline);
    http::async_write(socket_, answer, [self = shared_from_this()](const ErrorCode& error, size_t) {
      self->memory_.reset();
      if (error) return self->Close();
      self->Linger();
    });
  }

  void Linger() {
    ErrorCode ignored;
    socket_.shutdown(tcp::socket::shutdown_send, ignored);
    buffer_.clear();
    buffer_.shrink_to_fit();
    Expire(SteadyClock::now() + kLingerTime);
    Drain(0);
  }

  void Drain(size_t dropped) {
    if (dropped > kMaxBodyBytes || !Hold(kReceiveBytes)) return Close();
    socket_.async_read_some(buffer_.prepare(kReceiveBytes),
                            [self = shared_from_this(), dropped](const ErrorCode& error, size_t received) {
                              self->buffer_.clear();
                              if (error) return self->Close();
                              self->Drain(dropped + received);
                            });
  }

  // Closes the connection at `when`, unless it is set again before.
  void Expire(SteadyClock::time_point when) {
    if (closed_) return;
    timer_.expires_at(when);
    timer_.async_wait([self = shared_from_this()](const ErrorCode& error) {
      if (!error) self->Close();
    });
  }

  bool Hold(size_t bytes, bool turn = false) {
    if (closed_) return false;
    if (shared_.holdings.Hold(*this, kConnectionBytes + bytes, since_, turn)) return true;
    Close();
    return false;
  }

  void Close() {
    const std::shared_ptr<Connection> self = std::exchange(waiting_self_, nullptr);
    request_.reset();
    if (std::exchange(closed_, true)) return;
    dropped_ = true;
    ErrorCode ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    timer_.cancel();
    shared_.holdings.Leave(*this);
  }

  Shared& shared_;
  tcp::socket socket_;
  asio::steady_timer timer_;
  std::string peer_;
  beast::flat_buffer buffer_{kMaxHeadBytes + kReceiveBytes};
  std::optional<http::request_parser<http::string_body>> parser_;
  bool keep_ = true;
  bool head_ = false;  // Whether the request being answered is a HEAD.
  unsigned version_ = 11;
  std::optional<Memory> memory_;
  std::optional<File> file_;
  std::optional<http::response_serializer<http::file_body>> serializer_;
  SteadyClock::time_point since_ = SteadyClock::now();
  bool closed_ = false;
  std::atomic<bool> dropped_ = false;
  std::shared_ptr<Connection> waiting_self_;    // While the request is answered.
  std::shared_ptr<const HttpRequest> request_;  // The same.
};

void Holdings::Join(const std::shared_ptr<Connection>& connection) {
  std::vector<std::shared_ptr<Connection>> dropped;
  {
    const std::scoped_lock lock(mutex_);
    while (entries_.size() >= most_) DropOldest(dropped);
    const Entry& entry = entries_.emplace(connection.get(), Entry{.connection = connection}).first->second;
    Index(connection.get(), entry);
    bytes_ += kConnectionBytes;
  }
  for (const auto& connection : dropped) connection->Drop();
}

bool Holdings::Hold(Connection& connection, size_t bytes, SteadyClock::time_point since, bool turn) {
  std::vector<std::shared_ptr<Connection>> dropped;
  bool held = false;
  {
    const std::scoped_lock lock(mutex_);
    const auto found = entries_.find(&connection);
    if (found == entries_.end()) return false;
    Entry& entry = found->second;
    Unindex(&connection, entry);
    entry.since = since;
    entry.spared = turn && bytes <= kSmallHolding;
    bytes_ += bytes - entry.bytes;
    entry.bytes = bytes;
    Index(&connection, entry);
    while (bytes_ > kMaxHeldBytes && !entries_.empty()) DropLargest(dropped);
    held = entries_.contains(&connection);
  }
  for (const auto& other : dropped) {
    if (other.get() != &connection) other->Drop();
  }
  return held;
}

void Holdings::Leave(Connection& connection) {
  const std::scoped_lock lock(mutex_);
  const auto found = entries_.find(&connection);
  if (found == entries_.end()) return;
  bytes_ -= found->second.bytes;
  Unindex(&connection, found->second);
  entries_.erase(found);
}

void Holdings::DropAll() {
  std::vector<std::shared_ptr<Connection>> dropped;
  {
    const std::scoped_lock lock(mutex_);
    while (!entries_.empty()) DropOldest(dropped);
  }
  for (const auto& connection : dropped) connection->Drop();
}

void Holdings::DropOldest(std::vector<std::shared_ptr<Connection>>& dropped) {
  const Ages& ages = others_.empty() ? spared_ : others_;
  Drop(ages.begin()->second, dropped);
}

void Holdings::DropLargest(std::vector<std::shared_ptr<Connection>>& dropped) {
  if (large_.empty()) return DropOldest(dropped);
  Drop(std::get<Connection*>(*large_.begin()), dropped);
}

void Holdings::Drop(Connection* connection, std::vector<std::shared_ptr<Connection>>& dropped) {
  const auto found = entries_.find(connection);
  Unindex(connection, found->second);
  bytes_ -= found->second.bytes;
  if (std::shared_ptr<Connection> held = found->second.connection.lock()) dropped.push_back(std::move(held));
  entries_.erase(found);
}

void Holdings::Index(Connection* connection, const Entry& entry) {
  AgesOf(entry).emplace(entry.since, connection);
  if (entry.bytes > kSmallHolding) large_.insert(SizeOf(connection, entry));
}

void Holdings::Unindex(Connection* connection, const Entry& entry) {
  AgesOf(entry).erase({entry.since, connection});
  large_.erase(SizeOf(connection, entry));
}

// Raises the number of files that the process may open as far as it may.
size_t MostConnections() {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0) return kMaxConnections;
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
  getrlimit(RLIMIT_NOFILE, &files);
  return std::clamp<size_t>(files.rlim_cur / 2, 1, kMaxConnections);
}

}  // namespace

class HttpHost::Impl {
 public:
  Impl(HttpService service, const std::string& address, int port, std::chrono::milliseconds deadline)
      : shared_{.service = std::move(service), .deadline = deadline, .holdings = Holdings(MostConnections())} {
    ErrorCode error;
    const tcp::endpoint endpoint(asio::ip::make_address(address, error), static_cast<uint16_t>(port));
    if (!error) acceptor_.open(endpoint.protocol(), error);
    if (!error) acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (error) throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port));
    port_ = acceptor_.local_endpoint().port();
    Accept();
    for (int thread = 0; thread < kThreads; ++thread) threads_.emplace_back([this] { context_.run(); });
    threads_.emplace_back([this] { accepting_.run(); });
  }

  // Closes every connection, and lets what is under way end for a moment.
  ~Impl() {
    {
      const std::scoped_lock lock(shared_.lifeline->mutex);
      shared_.lifeline->open = false;
    }
    stopping_ = true;
    asio::post(accepting_, [this] {
      ErrorCode ignored;
      acceptor_.close(ignored);
      retry_.cancel();
    });
    shared_.holdings.DropAll();
    working_.reset();
    for (int wait = 0; wait < 200 && !context_.stopped(); ++wait) std::this_thread::sleep_for(10ms);
    context_.stop();
    accepting_.stop();
    threads_.clear();
  }

  int Port() const { return port_; }

 private:
  void Accept() {
    acceptor_.async_accept(asio::make_strand(context_), [this](const ErrorCode& error, tcp::socket socket) {
      if (error == asio::error::operation_aborted || stopping_) return;
      if (error) {  // Out of files, most likely: the dropped connections give some back.
        retry_.expires_after(std::chrono::milliseconds(50));
        retry_.async_wait([this](const ErrorCode& waited) {
          if (!waited) Accept();
        });
        return;
      }
      std::string peer = PeerOf(socket);
      if (shared_.peers.Admit(peer)) {
        ErrorCode ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        const auto connection = std::make_shared<Connection>(shared_, std::move(socket), std::move(peer));
        shared_.holdings.Join(connection);
        connection->Start();
      }
      Accept();
    });
  }

  Shared shared_;  // Outlives the connections, which end with the context.
  asio::io_context context_{kThreads};
  asio::executor_work_guard<asio::io_context::executor_type> working_ = asio::make_work_guard(context_);
  // Connections are accepted on a thread of their own, so that a crowd that keeps the others busy cannot fill the
  // queue of those waiting to be accepted.
  asio::io_context accepting_{1};
  tcp::acceptor acceptor_{accepting_};
  asio::steady_timer retry_{accepting_};
  std::atomic<bool> stopping_ = false;
  int port_ = 0;
  std::vector<std::jthread> threads_;
};

HttpHost::HttpHost(HttpService service, const std::string& address, int port,
                   std::chrono::milliseconds request_deadline)
    : impl_(std::make_unique<Impl>(std::move(service), address, port, request_deadline)) {}

HttpHost::HttpHost(const HttpHandler& handler, const std::string& address, int port,
                   std::chrono::milliseconds request_deadline)
    : HttpHost([handler](const std::shared_ptr<const HttpRequest>& request, std::string,
                         HttpReply reply) { reply.send(handler(*request)); },
               address, port, request_deadline) {}

HttpHost::~HttpHost() = default;

int HttpHost::Port() const { return impl_->Port(); }

}  // namespace tidemates::server
