// Remote configuration over its fetch protocol.
#pragma once

#include <optional>

#include "engine/base/files.h"
#include "engine/base/ref.h"
#include "services/backend/remote_config.h"
#include "services/backend/settings.h"

namespace tidemates::services {

class RestRemoteConfig final : public RemoteConfig, public Tracked {
 public:
  explicit RestRemoteConfig(const BackendSettings& settings) : settings_(settings) {}

  // Takes up the values stored in `file`, and stores later ones there.
  void Restore(Path file);

  Future<Status> SetDefaults(Values defaults) override;
  Future<FetchInfo> Fetch(Seconds cache_time) override;
  Future<bool> Activate() override;
  std::string GetString(std::string_view name) const override;

 private:
  Task<FetchInfo> CR_Fetch(Seconds cache_time);
  Task<> CR_Download();
  void Store() const;

  const BackendSettings& settings_;
  Path file_;
  std::string instance_id_;
  Values defaults_;
  Values fetched_;
  Values active_;
  std::optional<TimePoint> fetched_at_;
  TimePoint throttled_until_{};
  std::chrono::minutes back_off_{};
};

}  // namespace tidemates::services
