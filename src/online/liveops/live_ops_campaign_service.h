// The time-boxed campaigns.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: runs no campaigns.
class LiveOpsCampaignService : public Component {
 public:
  bool LoadRemoteConfig() { return false; }

  std::string RemoteConfigJson;
};

}  // namespace tidemates
