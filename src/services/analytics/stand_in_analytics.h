// Analytics and crash keys that go to the journal and nowhere else.
#pragma once

#include "services/analytics/analytics.h"
#include "services/analytics/crash_reports.h"
#include "services/stand_in/stand_in.h"

namespace tidemates::services {

// Journals analytics calls and hands out kept ids. Only LogEvent heeds the collection switch,
// which is on until SetCollectionEnabled turns it off; user ids and properties are noted either
// way.
class StandInAnalytics final : public Analytics, private StandIn {
 public:
  StandInAnalytics() : StandIn("analytics") {}

  Future<Result<std::string>> InstanceId() override;
  Future<Result<AdvertisingId>> RequestAdvertisingId() override;

  void SetCollectionEnabled(bool enabled) override;
  void SetUserId(const std::string& id) override { Note("set_user_id", {{"id", id}}); }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    Note("set_user_property", {{"name", name}, {"value", value}});
  }
  void LogEvent(const std::string& name, const Json& parameters, const std::string& report) override;

 private:
  bool collecting_ = true;
};

// Journals the crash settings under its own name, "crash", apart from the "analytics" entries. It
// holds no state of its own, so a key set twice is noted twice and nothing here merges the two.
class StandInCrashReports final : public CrashReports, private StandIn {
 public:
  StandInCrashReports() : StandIn("crash") {}

  void SetUncaughtErrorsFatal(bool fatal) override { Note("set_uncaught_fatal", {{"value", fatal}}); }
  void SetCustomKey(const std::string& key, const std::string& value) override {
    Note("set_key", {{"key", key}, {"value", value}});
  }
};

}  // namespace tidemates::services
