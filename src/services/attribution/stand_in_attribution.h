// Attribution that goes to the journal and nowhere else.
#pragma once

#include "services/attribution/attribution.h"
#include "services/stand_in/stand_in.h"

namespace tidemates::services {

// Stands in for install attribution by turning settings, events and revenue into journal entries.
// Settings such as consent or disabled ids are noted but change nothing in how later calls behave.
// SendEvent and LogAdRevenue first ask Takes about the report, so a repeat is not noted again. The
// one setting that matters later is the wish for conversion data, which Initialize stores and
// Start reads.
class StandInAttribution final : public Attribution, private StandIn {
 public:
  StandInAttribution() : StandIn("attribution") {}

  void WaitForTrackingAuthorization(Seconds limit) override { Note("wait_for_tracking", {{"seconds", limit.count()}}); }
  void SetDebug(bool debug) override { Note("set_debug", {{"value", debug}}); }
  void SetAdSupportDisabled(bool disabled) override { Note("set_ad_support_disabled", {{"value", disabled}}); }
  void SetAdvertisingIdsDisabled(bool disabled) override {
    Note("set_advertising_ids_disabled", {{"value", disabled}});
  }
  void SetConsent(bool data_usage, bool ad_personalization) override {
    Note("set_consent", {{"data_usage", data_usage}, {"ad_personalization", ad_personalization}});
  }
  void Initialize(const std::string& developer_key, const std::string& app_id, bool want_conversion_data) override;
  void ObservePurchases(const PurchaseConnector& connector) override;
  void SetCustomerUserId(const std::string& id) override { Note("set_customer_user_id", {{"id", id}}); }
  void Start() override;

  // The id comes from KeptId rather than from any attribution server.
  std::string getAppsFlyerId() override { return KeptId("device_id"); }
  void SendEvent(const std::string& name, const Values& values, const std::string& report) override {
    if (Takes(report)) Note("event", {{"name", name}, {"values", values}, {"report", report}});
  }
  void LogAdRevenue(const AdRevenue& revenue, const Values& parameters, const std::string& report) override;
  void WriteLog(const std::string& topic, const std::string& text) override {
    Note("log", {{"topic", topic}, {"text", text}});
  }

 private:
  // False until Initialize, so a Start before it raises no conversion event.
  bool want_conversion_data_ = false;
};

}  // namespace tidemates::services
