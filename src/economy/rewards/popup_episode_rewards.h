// The reward for an episode's entertainment points.
#pragma once

#include "engine/base/ref.h"

namespace tidemates {

// Incomplete: shows nothing.
class PopupEpisodeRewards {
 public:
  static void Show(int /*et_points*/, const Action& on_close) { on_close(); }
};

}  // namespace tidemates
