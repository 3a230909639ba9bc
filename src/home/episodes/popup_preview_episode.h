// Offers the next episode.
#pragma once

#include <string>

#include "engine/base/ref.h"

namespace tidemates {

// Incomplete: shows nothing and declines.
class PopupPreviewEpisode {
 public:
  static void Show(const std::string& /*book*/, int /*next_episode*/, const Action& /*on_resume*/,
                   const Action& on_hide) {
    on_hide();
  }
};

}  // namespace tidemates
