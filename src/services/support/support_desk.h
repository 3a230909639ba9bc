// The support desk's screens.
#pragma once

#include <string>

#include "engine/base/json.h"
#include "services/services.h"

namespace tidemates::services {

class SupportDesk : public Service {
 public:
  virtual void Install(const std::string& app_id, const std::string& domain, const Json& options) = 0;
  // Registers the service's stock event listener and outreach collector.
  virtual void RegisterDefaultListeners() = 0;

  // Null options leave the service's defaults.
  virtual void ShowConversation(const Json& options) = 0;
  virtual void ShowFaqs(const Json& options) = 0;
};

}  // namespace tidemates::services
