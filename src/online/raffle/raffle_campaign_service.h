// The running raffle and its tokens.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: no raffle ever runs.
class RaffleCampaignService : public Component {
 public:
  static Ref<RaffleCampaignService> Service() { return nullptr; }

  bool IsCampaignValid() const { return false; }
  int TokensToDeposit() const { return 0; }
  void DepositTokens(int /*count*/) {}
  void FetchActiveCampaign() {}
  bool IsEventRunning() const { return false; }
  // How often the player has opened the raffle.
  int PopupVisits() const { return 0; }
};

}  // namespace tidemates
