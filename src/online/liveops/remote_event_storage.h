// Reads and writes the entrants of the event named by `CampaignId`. Reads and registrations throw when they fail.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "online/liveops/user_model.h"

namespace tidemates {

class FirestoreCollection;

class RemoteEventStorage : public Component {
 public:
  using UserModel = LiveOps::Models::UserModel;

  const std::string& CampaignId() const { return campaignId_; }
  void SetCampaignId(std::string campaign_id) { campaignId_ = std::move(campaign_id); }
  const FirestoreCollection& Collection() const;

  Task<bool> IsEmailRegistered(std::string email);
  Task<bool> IsUserRegistered(std::string user_id);
  // Not valid when the entrant has no document.
  Task<UserModel> FetchUser(std::string user_id);
  // A failure is logged and gives false.
  Task<bool> UpdateUser(std::string user_id, UserModel model);
  // False, with nothing written, for an entrant who is not valid or has a document already.
  Task<bool> RegisterUser(UserModel model);

 private:
  std::string campaignId_;
};

}  // namespace tidemates
