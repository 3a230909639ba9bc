// One rewarded ad, from the request to its outcome.
#pragma once

#include <string>

#include "engine/base/event.h"

namespace tidemates {

struct RewardedAdHandlers {
  Action on_fail_to_display;
  Action on_dismiss;
  Action on_viewed;
};

// Runs exactly one of the handlers, if `owner` is still there. A failure to display also apologises to the player.
void RequestRewardedAd(const Tracked* owner, const std::string& placement, RewardedAdHandlers handlers);

}  // namespace tidemates
