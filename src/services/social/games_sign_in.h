// Signing in with the platform's games service.
#pragma once

#include <string>

#include "engine/async/future.h"
#include "engine/base/enums.h"
#include "services/services.h"

namespace tidemates::services {

enum class GamesSignInStatus { Success, InternalError, Canceled };
ENUM_NAMES(GamesSignInStatus, Success, InternalError, Canceled)

class GamesSignIn : public Service {
 public:
  virtual void SetDebugLogging(bool enabled) = 0;
  virtual void Activate() = 0;

  // Asks the player.
  virtual Future<GamesSignInStatus> Authenticate() = 0;
  // A code for `Credential::GamesService`; empty when nobody is authenticated. Never log it.
  virtual Future<std::string> RequestServerAccess(bool force_refresh) = 0;
};

}  // namespace tidemates::services
