/*
 * Installs the support desk when the component is created, with the app id and domain from the
 * project's environment, and opens its conversation or FAQs on request.
 */
#include "integrations/support/helpshift_manager.h"

#include "core/config/deployment_environment.h"
#include "engine/platform/platform.h"
#include "online/backend/firebase_manager.h"
#include "services/support/support_desk.h"

namespace tidemates {
namespace {

services::SupportDesk& Desk() { return services::Get<services::SupportDesk>(); }

Json GetInstallConfig() {
  return {{"enableLogging", Platform::Current().IsDevelopmentBuild()}, {"enableInAppNotification", false}};
}

// Null, not an empty id, when there is no player id, which is also the case while an account
// deletion is pending.
Json GetConversationConfig() {
  const std::string player = FirebaseManager::PlayerId();
  if (player.empty()) return nullptr;
  return {{"userId", player}};
}

}  // namespace

REGISTER_COMPONENT(HelpshiftManager);

void HelpshiftManager::OnCreated() {
  // While one manager is held, a second one must not install the desk again.
  if (instance_) return;
  instance_ = this;
  Desk().Install(Project::Environment.Variables["helpshift/appId"],
                 Project::Environment.Variables["helpshift/domainName"], GetInstallConfig());
  Desk().RegisterDefaultListeners();
}

void HelpshiftManager::ShowConversation() {
  if (instance_) Desk().ShowConversation(GetConversationConfig());
}

void HelpshiftManager::ShowFAQs() {
  if (instance_) Desk().ShowFaqs(GetConversationConfig());
}

}  // namespace tidemates
