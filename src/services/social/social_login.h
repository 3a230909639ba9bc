// Logging in with a social network. The log-in is kept across launches.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/async/future.h"
#include "engine/base/event.h"
#include "services/result.h"
#include "services/services.h"

namespace tidemates::services {

struct SocialAccessToken {
  std::string user_id;
  std::string text;  // Never log it.
};

enum class LoginTracking { Full, Limited };

class SocialLogin : public Service {
 public:
  // False while the network's screens hide the game, true when it shows again.
  Event<bool> game_shown;

  // `IsInitialized` then tells how it went.
  virtual Future<Status> Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ActivateApp() = 0;
  virtual void SetAdvertiserIdCollection(bool enabled) = 0;

  // `ErrorCode::Cancelled` when the player backs out.
  virtual Future<Result<SocialAccessToken>> LogIn(LoginTracking tracking, std::vector<std::string> permissions) = 0;
  virtual void LogOut() = 0;
  virtual std::optional<SocialAccessToken> AccessToken() const = 0;
};

}  // namespace tidemates::services
