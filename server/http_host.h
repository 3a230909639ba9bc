// Puts a request handler on a TCP port.
#pragma once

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
  // Port 0 takes any free port. Throws when the address cannot be bound.
  HttpHost(HttpHandler handler, const std::string& address, int port);
  ~HttpHost();

  int Port() const { return port_; }

 private:
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::jthread listener_;
};

}  // namespace tidemates::server
