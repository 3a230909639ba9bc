// Push and in-app messaging.
#pragma once

#include <map>
#include <string>

#include "engine/base/event.h"
#include "services/services.h"

namespace tidemates::services {

class Push : public Service {
 public:
  using Tags = std::map<std::string, std::string>;

  // The token may still be empty when this is raised.
  Event<> subscription_changed;
  // With the action id of the in-app message's button.
  Event<const std::string&> in_app_message_clicked;

  virtual void SetVerboseLogging(bool verbose) = 0;
  // While consent is required and not given, nothing is sent or kept.
  virtual void SetConsentRequired(bool required) = 0;
  virtual void SetConsentGiven(bool given) = 0;
  virtual void Initialize(const std::string& app_id) = 0;
  virtual void Login(const std::string& external_id) = 0;

  // Empty until some time after `Initialize`. Never log it.
  virtual std::string Token() const = 0;
  virtual void AddTrigger(const std::string& key, const std::string& value) = 0;
  // Tags are kept across launches.
  virtual void AddTags(const Tags& tags) = 0;
  // What one action tells: its tags and triggers, as one. A second copy of `report` is dropped. False when the
  // service could not take it now, and it is to be sent again.
  virtual bool Send(const std::string& report, const Tags& tags, const Tags& triggers) = 0;
  void AddTag(const std::string& key, const std::string& value) { AddTags({{key, value}}); }
  virtual Tags GetTags() const = 0;
};

}  // namespace tidemates::services
