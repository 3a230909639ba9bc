// Connectivity as the backend's answers show it.
#pragma once

#include "services/connectivity/connectivity.h"

namespace tidemates::services {

class BackendConnectivity final : public Connectivity {
 public:
  bool IsReachable() const override;
  Future<std::optional<std::chrono::milliseconds>> Ping() override;

 private:
  Task<std::optional<std::chrono::milliseconds>> CR_Ping();

  int sent_ = 0;
  int last_answered_ = 0;  // The number of that ping.
  int unanswered_ = 0;     // Since then.
};

}  // namespace tidemates::services
