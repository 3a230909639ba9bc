#include "integrations/social/gpgs_manager.h"

#include "core/app/app.h"
#include "core/app/core_network.h"
#include "engine/base/preferences.h"
#include "engine/platform/platform.h"
#include "online/backend/firebase_manager.h"
#include "services/social/games_sign_in.h"

namespace tidemates {
namespace {

services::GamesSignIn& Sdk() { return services::Get<services::GamesSignIn>(); }

Routine CR_RequestCode(std::function<void(const std::string&)> on_complete) {
  Log::Info("--- GPGS RequestServerAuthCodeAsync");
  const std::string code = co_await Sdk().RequestServerAccess(false);
  Log::Info("--- GPGS OnServerTokenReceived");
  if (on_complete) on_complete(code);
}

}  // namespace

REGISTER_COMPONENT(GPGSManager);

void GPGSManager::Init() {
  Sdk().SetDebugLogging(Platform::Current().IsDevelopmentBuild());
  Sdk().Activate();
  OnInitalized.Raise();
  if (Constants::VERBOSE()) Log::Info("--- GPGSManager Init");
}

void GPGSManager::OnStarted() { Sdk().Activate(); }

void GPGSManager::SignIn() { StartRoutine(ProcessAuthentication()); }

Routine GPGSManager::ProcessAuthentication() {
  const services::GamesSignInStatus status = co_await Sdk().Authenticate();
  Log::Info("--- GPGS login result: {}", EnumName(status));
  if (status != services::GamesSignInStatus::Success) co_return CoreNetwork::OnSocialConnect.Raise();
  // The mark waits for the backend: `FirebaseManager` writes it once the link has ended, or with the session of the
  // account it switches to, so that no kill leaves it beside a session that is still anonymous.
  RequestServerAuthCodeAsync(&FirebaseManager::LinkGP);
}

void GPGSManager::RequestServerAuthCodeAsync(std::function<void(const std::string&)> on_complete) {
  App::GPGS()->StartRoutine(CR_RequestCode(std::move(on_complete)));
}

void GPGSManager::RememberSignIn() { Prefs::SetInt(Constants::PREFS_GP_SIGNED, 1); }

bool GPGSManager::IsLogged() { return Prefs::HasKey(Constants::PREFS_GP_SIGNED); }

void GPGSManager::Logout() {
  Log::Info("Delete LoginInfo for GP...");
  Prefs::DeleteKey(Constants::PREFS_GP_SIGNED);
  Prefs::Save();
  CoreNetwork::OnSocialConnect.Raise();
}

}  // namespace tidemates
