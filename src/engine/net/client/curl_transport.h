// Carries calls over real sockets without blocking.
#pragma once

#include <chrono>
#include <list>
#include <memory>

#include "engine/net/client/http_exchange.h"

namespace tidemates {

class CurlTransport {
 public:
  CurlTransport();
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;
  ~CurlTransport();

  // The transfer is dropped when the exchange is destroyed or finished by someone else.
  void Start(const std::shared_ptr<HttpExchange>& exchange, const std::string& url);
  // Waits up to `patience` for the transfers to end.
  void Poll(std::chrono::milliseconds patience);

 private:
  struct Transfer;

  void Step();

  std::unique_ptr<void, void (*)(void*)> multi_;
  std::list<Transfer> transfers_;
};

}  // namespace tidemates
