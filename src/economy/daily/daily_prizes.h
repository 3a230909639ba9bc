// The calendar of daily prizes, reached as `App::DailyPrizes()`.
#pragma once

#include "engine/scene/component.h"

namespace tidemates {

// Incomplete: holds no prizes.
class DailyPrizes : public Component {
 public:
  void LoadRemote(std::string_view /*json*/) {}
  bool CanBeClaimed() const { return false; }
};

}  // namespace tidemates
