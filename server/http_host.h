// Puts a request handler on a TCP port.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/http_message.h"

namespace tidemates::server {

// How a request that has come whole is answered: once, from any thread, at once or later.
struct HttpReply {
  std::function<void(HttpResponse)> send;
  // Whether the client still waits for the answer: a connection dropped meanwhile needs none.
  std::function<bool()> wanted;
};

// Takes each request with the address it came from (its bytes, as the socket gives them; empty for none) and answers
// it through the reply. The request is the connection's, counted in its memory, until it is answered or dropped: a
// service that answers later keeps it weakly, so that what a dropped connection sent is freed with it.
using HttpService =
    std::function<void(const std::shared_ptr<const HttpRequest>& request, std::string address, HttpReply reply)>;

// Serves from construction to destruction. A few threads read every connection and send every answer, files too,
// without a thread for any one client: the service is handed each request once it has come whole.
class HttpHost {
 public:
  // The game's own requests give up after 15 s, so a client slower than this is none of its.
  static constexpr std::chrono::seconds kRequestDeadline{20};

  // Port 0 takes any free port. Throws when the address cannot be bound. A request that has not arrived whole by
  // `request_deadline` after its first byte is dropped, and so is an answer other than a file that has not been taken
  // whole by that long after it began. A file goes as slowly as the client takes it, but not one that stalls.
  HttpHost(HttpService service, const std::string& address, int port,
           std::chrono::milliseconds request_deadline = kRequestDeadline);
  // A handler that answers at once, on the thread that read the request.
  HttpHost(const HttpHandler& handler, const std::string& address, int port,
           std::chrono::milliseconds request_deadline = kRequestDeadline);
  ~HttpHost();
  HttpHost(const HttpHost&) = delete;
  HttpHost& operator=(const HttpHost&) = delete;

  int Port() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tidemates::server
