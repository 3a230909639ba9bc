// Keeps the campaigns of the remote configuration, caches them, and signals when one enters or leaves its window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "online/liveops/live_ops_campaign.h"

namespace tidemates {

class RemoteEventStorage;

class LiveOpsCampaignService : public Component {
 public:
  static void Describe(Schema<LiveOpsCampaignService>& schema);
  static Ref<LiveOpsCampaignService> Service();

  const Ref<RemoteEventStorage>& RemoteStorage() const { return remoteStorage_; }

  // Parses `RemoteConfigJson`, unless it is blank.
  bool LoadRemoteConfig();
  // Replaces the campaigns; those in their window start again on the next frame. A malformed record changes nothing.
  bool ParseRemoteConfig(const std::string& config_json);
  // Of the valid running campaigns of exactly that type, the one that started first; or null.
  LiveOps::Models::CampaignPtr LookupActiveCampaignByType(std::string_view campaign_type) const;

  void Load();
  void Save() const;
  void Clear();

  std::string RemoteConfigJson;

 private:
  void OnCreated() override { Load(); }
  void Update() override;

  Ref<RemoteEventStorage> remoteStorage_;
  std::vector<LiveOps::Models::CampaignPtr> campaigns_;
  std::vector<LiveOps::Models::CampaignPtr> runningCampaigns_;
};

}  // namespace tidemates
