// Two sheets in place of a support desk's screens.
#pragma once

#include "services/stand_in/stand_in.h"
#include "services/support/support_desk.h"

namespace tidemates::services {

// StandIn is a private base, so code that holds the desk sees the SupportDesk calls but not the
// note-taking behind them.
class StandInSupportDesk final : public SupportDesk, private StandIn {
 public:
  StandInSupportDesk() : StandIn("support") {}

  // Nothing is set up here, and the later calls don't check that this one came first.
  void Install(const std::string& app_id, const std::string& domain, const Json& options) override {
    Note("install", {{"app_id", app_id}, {"domain", domain}, {"options", options}});
  }
  void RegisterDefaultListeners() override { Note("register_listeners"); }
  void ShowConversation(const Json& options) override;
  void ShowFaqs(const Json& options) override;
};

}  // namespace tidemates::services
