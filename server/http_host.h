// Puts a request handler on a TCP port.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/http_message.h"

namespace httplib {
class Server;
}

namespace tidemates::server {

// Serves from construction to destruction, calling the handler on several threads.
class HttpHost {
 public:
  // The game's own requests give up after 15 s, so a client slower than this is none of its.
  static constexpr std::chrono::seconds kRequestDeadline{20};

  // Port 0 takes any free port. Throws when the address cannot be bound. A request that has not arrived whole by
  // `request_deadline` after its first byte is dropped, and so is an answer other than a file that has not been taken
  // whole by that long after it began.
  HttpHost(HttpHandler handler, const std::string& address, int port,
           std::chrono::milliseconds request_deadline = kRequestDeadline);
  ~HttpHost();

  int Port() const { return port_; }

 private:
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::jthread listener_;
};

}  // namespace tidemates::server
