// Whether the game can reach its backend, and how quickly.
#pragma once

#include <chrono>
#include <optional>

#include "engine/async/future.h"
#include "services/services.h"

namespace tidemates::services {

class Connectivity : public Service {
 public:
  // True until the network is off or pings go unanswered.
  virtual bool IsReachable() const = 0;
  // The round trip; nothing when there was no answer.
  virtual Future<std::optional<std::chrono::milliseconds>> Ping() = 0;
};

}  // namespace tidemates::services
