// Push messaging that keeps its tags on the device and delivers nothing by itself.
#pragma once

#include "services/push/push.h"
#include "services/stand_in/stand_in.h"

namespace tidemates::services {

class StandInPush final : public Push, private StandIn {
 public:
  static constexpr Seconds kTokenDelay = 5s;
  // The ids of the last reports taken, which are dropped when they come again.
  static constexpr std::size_t kReportsKept = 200;

  StandInPush();

  void SetVerboseLogging(bool verbose) override { Note("set_verbose_logging", {{"value", verbose}}); }
  void SetConsentRequired(bool required) override;
  void SetConsentGiven(bool given) override;
  void Initialize(const std::string& app_id) override;
  void Login(const std::string& external_id) override;

  std::string Token() const override { return token_; }
  void AddTrigger(const std::string& key, const std::string& value) override;
  void AddTags(const Tags& tags) override;
  bool Send(const std::string& report, const Tags& tags, const Tags& triggers) override;
  Tags GetTags() const override;

 private:
  Routine CR_Subscribe();
  // Journals what the last report taken set, unless the journal holds it already.
  void TellLast();
  bool Allowed() const { return consent_given_ || !consent_required_; }

  bool consent_required_ = false;
  bool consent_given_ = false;
  std::string token_;
};

}  // namespace tidemates::services
